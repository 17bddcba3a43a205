// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/svg_writer.h"

#include <cmath>
#include <string_view>

#include "chart/chart_font.h"
#include "chart/png_encoder.h"
#include "common/format_num.h"
#include "common/number_to_text.h"

namespace aerimon::chart {
namespace {

// The clip of the plot, named so that it cannot meet an id of a page the
// chart is shown in.
constexpr std::string_view kPlotClip = "aerimon-chart-plot";

// Coordinates to a hundredth of a pixel, through the display rule every
// other figure of the program takes, without trailing zeros.
std::string Number(double value) {
  // FormatNum leaves two decimals, and the zeros go before the point does: 12.50 becomes "12.5",
  // and 100.00 becomes "100." and then "100", its own zeros kept by the point that stops the loop.
  std::string text = FormatNum(value, "0.00");
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A small negative such as -0.001 rounds to "-0.00" and is trimmed to "-0", so the sign is
  // dropped here.
  if (text == "-0") text = "0";
  return text;
}

std::string Hex(const Colour& c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const double v : {c.r, c.g, c.b}) {
    // Clamped before scaling, so a component outside 0 to 1 still gives two hex digits. Rgb(191,
    // 26, 26) comes back as "#bf1a1a". Alpha is not part of the text; Fill and Stroke write it as
    // an opacity.
    const long byte = std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// Makes free text fit for element content and for the double-quoted values Attribute writes. An
// apostrophe passes unchanged, so the result does not suit a single-quoted value. UTF-8 sequences
// survive byte by byte, since none of their bytes equals one of the four ASCII characters
// replaced. Apply it once only: a second pass would turn "&lt;" into "&amp;lt;".
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Past the end a byte reads as 0, which fills up the last group of three. The cast to unsigned
    // char keeps a byte of 0x80 or more from extending its sign over the other bytes of the group.
    const auto byte = [&](std::size_t k) {
      return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
    };
    const unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    // The third and fourth characters give way to '=' when their bytes do not exist. The single
    // byte "M" (0x4D) makes the group 0x4D0000, whose first two sextets are 19 and 16: "TQ==".
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// Gathers the document in one string. A caller opens a tag with Raw, adds its attributes and
// closes it with Raw; nothing here checks that order or escapes a value, so free text must go
// through Escaped first.
class Svg {
 public:
  void Attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += value;
    out_ += '"';
  }
  void Attribute(std::string_view name, double value) { Attribute(name, Number(value)); }
  void Fill(const Colour& c) {
    Attribute("fill", Hex(c));
    // An opaque colour needs no attribute, as SVG's opacity is 1 by default.
    if (c.a < 1) Attribute("fill-opacity", Number(c.a));
  }
  // The parameter's type is qualified because inside the class the plain name means this method.
  void Stroke(const chart::Stroke& s) {
    Attribute("stroke", Hex(s.colour));
    if (s.colour.a < 1) Attribute("stroke-opacity", Number(s.colour.a));
    Attribute("stroke-width", s.width);
    if (!s.dashes.empty()) {
      std::string dashes;
      for (const double d : s.dashes) dashes += (dashes.empty() ? "" : " ") + Number(d);
      Attribute("stroke-dasharray", dashes);
    }
  }
  void Rectangle(const Box& b) {
    Attribute("x", b.left);
    Attribute("y", b.top);
    Attribute("width", b.Width());
    Attribute("height", b.Height());
  }
  void Raw(std::string_view text) { out_ += text; }
  std::string& text() { return out_; }

 private:
  std::string out_;
};

// The switch has no default, so a compiler that warns of unhandled enumerators can point at a kind
// added later. Legend leaves the switch for the return at the end, which also serves a value
// outside the enumeration.
const char* KindName(LineKind kind) {
  switch (kind) {
    case LineKind::Grid: return "grid";
    case LineKind::Saturation: return "saturation";
    case LineKind::RelativeHumidity: return "relative-humidity";
    case LineKind::WetBulb: return "wet-bulb";
    case LineKind::Enthalpy: return "enthalpy";
    case LineKind::Frame: return "frame";
    case LineKind::Tick: return "tick";
    case LineKind::ReferenceSaturation: return "reference-saturation";
    case LineKind::ReferenceHumidity: return "reference-relative-humidity";
    case LineKind::Contour: return "contour";
    case LineKind::Legend: break;
  }
  return "legend";
}

void WriteLine(Svg& svg, const Polyline& line) {
  if (line.points.size() < 2) return;
  svg.Raw("<polyline");
  svg.Attribute("class", KindName(line.kind));
  if (line.kind != LineKind::Frame && line.kind != LineKind::Legend) {
    // The value goes through NumberToText, not the rounding to hundredths that coordinates get.
    svg.Attribute("data-value", NumberToText(line.value));
  }
  std::string points;
  for (const Point& p : line.points) {
    if (!points.empty()) points += ' ';
    points += Number(p.x) + ',' + Number(p.y);
  }
  svg.Attribute("points", points);
  // Without this a viewer would fill the polyline's shape in black, SVG's default.
  svg.Attribute("fill", "none");
  svg.Stroke(line.stroke);
  svg.Raw("/>\n");
}

const char* AreaKindName(AreaKind kind) {
  switch (kind) {
    case AreaKind::Zone: break;
  }
  return "zone";
}

void WriteArea(Svg& svg, const Area& area) {
  // Fewer than three points enclose nothing. A polygon joins its last point to the first by
  // itself, so the outline need not repeat it.
  if (area.outline.size() < 3) return;
  svg.Raw("<polygon");
  svg.Attribute("class", AreaKindName(area.kind));
  svg.Attribute("data-name", Escaped(area.name));
  std::string points;
  for (const Point& p : area.outline) {
    if (!points.empty()) points += ' ';
    points += Number(p.x) + ',' + Number(p.y);
  }
  svg.Attribute("points", points);
  svg.Fill(area.fill);
  if (area.stroke) svg.Stroke(*area.stroke);
  svg.Raw("/>\n");
}

void WriteMarker(Svg& svg, const Marker& m, const Colour& colour, std::string_view kind) {
  svg.Raw("<circle");
  svg.Attribute("class", kind);
  svg.Attribute("cx", m.centre.x);
  svg.Attribute("cy", m.centre.y);
  svg.Attribute("r", m.radius);
  // Open markers are white inside, with a heavier ring.
  svg.Fill(m.filled ? colour : Colour{1, 1, 1});
  svg.Stroke({colour, m.filled ? 0.5 : 1.2, {}});
  svg.Raw("/>\n");
}

void WriteDensity(Svg& svg, const Raster& raster) {
  if (raster.width <= 0 || raster.height <= 0) return;
  svg.Raw("<image class=\"density\"");
  // The size comes from the pixel counts, not from the area's right and bottom edges, so that one
  // image pixel covers one unit even if the area has a fractional size.
  svg.Rectangle({raster.area.left, raster.area.top, raster.area.left + raster.width,
                 raster.area.top + raster.height});
  // One image pixel on each chart pixel, never smoothed.
  svg.Attribute("preserveAspectRatio", "none");
  svg.Attribute("image-rendering", "optimizeSpeed");
  svg.Attribute("xlink:href", "data:image/png;base64," +
                                  Base64(EncodePng(raster.width, raster.height, raster.pixels)));
  svg.Raw("/>\n");
}

void WriteLabel(Svg& svg, const Label& label, const Colour& background) {
  // Written before the text, so that it lies under it. The box is used as the layout gave it,
  // without the rotation a vertical label's text gets.
  if (label.knockout) {
    svg.Raw("<rect");
    svg.Rectangle(label.box);
    svg.Fill(background);
    svg.Raw("/>\n");
  }
  // Each character placed where the chart's font puts it (cairo's glyph
  // positions), so that no viewer's own shaping (kerning, ligatures, other
  // advances) moves a letter off the box the layout measured.
  const ChartFontMetrics font;
  const std::vector<double> advances = font.Advances(label.text, label.size, label.bold);
  double width = 0;
  for (const double a : advances) width += a;
  const double shift = label.align == Align::Centre  ? -width / 2
                       : label.align == Align::Right ? -width
                                                     : 0;
  // Along the text's own line: across, or up for an upright label.
  const double along = label.vertical ? label.anchor.y - shift : label.anchor.x + shift;
  std::string positions;
  double at = 0;
  for (const double a : advances) {
    if (!positions.empty()) positions += ' ';
    // The running sum stays unrounded and only the written position is rounded, so rounding errors
    // do not add up along the text.
    positions += Number(label.vertical ? label.anchor.x + at : along + at);
    at += a;
  }
  svg.Raw("<text");
  // An empty text has no positions, so x falls back to the start of the line.
  svg.Attribute("x", positions.empty() ? Number(along) : positions);
  svg.Attribute("y", label.vertical ? along : label.anchor.y);
  if (label.vertical) {
    // Upright text is laid out across from (anchor.x, along) and then turned about that same
    // point, which makes its advances run upwards.
    svg.Attribute("transform", "rotate(-90 " + Number(label.anchor.x) + ' ' + Number(along) + ')');
  }
  svg.Attribute("font-size", label.size);
  if (label.bold) svg.Attribute("font-weight", "bold");
  svg.Fill(label.colour);
  svg.Raw(">");
  svg.Raw(Escaped(label.text));
  svg.Raw("</text>\n");
}

}  // namespace

std::string ChartSvg(const Scene& scene) {
  Svg svg;
  svg.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg");
  svg.Attribute("xmlns", "http://www.w3.org/2000/svg");
  // The density image's xlink:href needs this prefix declared.
  svg.Attribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
  svg.Attribute("width", scene.width);
  svg.Attribute("height", scene.height);
  // The view box equals the width and height, so one unit is one chart pixel and the drawing
  // scales as a whole if a page resizes it.
  svg.Attribute("viewBox", "0 0 " + Number(scene.width) + ' ' + Number(scene.height));
  svg.Attribute("font-family", "'" + std::string(kChartFontFamily) + "', Verdana, sans-serif");
  svg.Attribute("stroke-linejoin", "round");
  svg.Attribute("stroke-linecap", "butt");
  // Text drawn at the outlines' own positions and sizes, as the layout
  // measured them, rather than fitted to the pixel grid.
  svg.Attribute("text-rendering", "geometricPrecision");
  svg.Raw(">\n");
  if (!scene.title.empty()) svg.Raw("<title>" + Escaped(scene.title) + "</title>\n");
  svg.Raw("<defs><clipPath");
  svg.Attribute("id", kPlotClip);
  svg.Raw("><rect");
  svg.Rectangle(scene.plot);
  svg.Raw("/></clipPath></defs>\n<rect");
  svg.Rectangle({0, 0, scene.width, scene.height});
  svg.Fill(scene.background);
  svg.Raw("/>\n");

  // The painting order of every back end: grid, density, areas, curves
  // (all cut at the plot), frame and ticks, markers, legend, labels.
  const std::string clip = "<g clip-path=\"url(#" + std::string(kPlotClip) + ")\">\n";
  svg.Raw(clip);
  for (const Polyline& line : scene.lines) {
    if (line.kind == LineKind::Grid) WriteLine(svg, line);
  }
  if (scene.density) WriteDensity(svg, *scene.density);
  for (const Area& area : scene.areas) WriteArea(svg, area);
  for (const Polyline& line : scene.lines) {
    if (line.kind != LineKind::Grid && line.clipToPlot) WriteLine(svg, line);
  }
  svg.Raw("</g>\n");
  // Lines left unclipped, such as a frame, would lose the outer half of their stroke to the clip.
  // Grid lines must have clipToPlot set, since this pass does not test the kind.
  for (const Polyline& line : scene.lines) {
    if (!line.clipToPlot) WriteLine(svg, line);
  }
  // The clip group is opened a second time because markers must lie above the frame and still be
  // cut at the plot.
  svg.Raw(clip);
  for (const Marker& m : scene.markers) WriteMarker(svg, m, scene.markerColour, "state");
  svg.Raw("</g>\n");
  for (const Rect& panel : scene.panels) {
    svg.Raw("<rect");
    svg.Rectangle(panel.box);
    svg.Fill(panel.fill);
    if (panel.stroke) svg.Stroke(*panel.stroke);
    svg.Raw("/>\n");
  }
  for (const Polyline& line : scene.panelLines) WriteLine(svg, line);
  for (const Marker& m : scene.panelMarkers) WriteMarker(svg, m, scene.markerColour, "legend");
  for (const Label& label : scene.labels) WriteLabel(svg, label, scene.background);
  svg.Raw("</svg>\n");
  // text() returns a reference, so without the move the whole document would be copied.
  return std::move(svg.text());
}

}  // namespace aerimon::chart
