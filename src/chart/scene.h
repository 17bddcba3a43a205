// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart as geometry: where every line, label, marker and shaded cell
// goes, in the chart's pixel coordinates (origin top left, y down). Nothing
// here draws; a back end (cairo for SVG, PNG and PDF) paints a Scene as it
// stands, so another back end can reuse the whole layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerimon::chart {

enum class Style {
  Psychrometric,  // dry bulb across, moisture content up
  Mollier,        // h-x diagram: moisture content across, dry bulb up
};

struct Point {
  double x, y;
};

struct Box {
  double left, top, right, bottom;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool Overlaps(const Box& other, double gap = 0) const {
    return left < other.right + gap && other.left < right + gap && top < other.bottom + gap &&
           other.top < bottom + gap;
  }
  bool Inside(const Box& outer) const {
    return left >= outer.left && right <= outer.right && top >= outer.top &&
           bottom <= outer.bottom;
  }
};

struct Colour {
  double r, g, b;  // 0 to 1
  double a = 1;
};

// A colour of 8-bit components, which every painter (cairo's 16-bit
// channels, an SVG's #rrggbb) turns into the same pixel values.
constexpr Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

struct Stroke {
  Colour colour;
  double width;
  std::vector<double> dashes;  // on, off lengths; empty: solid
};

// What a line of the chart shows; the layout styles each kind.
enum class LineKind {
  Grid,
  Saturation,
  RelativeHumidity,
  WetBulb,
  Enthalpy,
  Frame,
  Tick,
  Legend,
  ReferenceSaturation,  // the ASHRAE 2017 handbook's, beside the calculator's
  ReferenceHumidity,
  Contour,  // a level of a shaded map (accuracy_map/difference_map.h)
};

struct Polyline {
  LineKind kind;
  double value;  // the line's RH (%), wet bulb (deg C), enthalpy (kJ/kg); 0 else
  Stroke stroke;
  std::vector<Point> points;
  bool clipToPlot;  // curves and grid lines end at the plot frame
};

enum class Align { Left, Centre, Right };

struct Label {
  std::string text;  // UTF-8
  Point anchor;      // on the baseline, at the side `align` names
  Align align;
  double size;  // font size, px
  bool bold;
  Colour colour;
  Box box;        // the text's extent, for the back end's knockout and for tests
  bool knockout;  // a background-coloured box under the text (labels on lines)
  bool vertical = false;  // turned a quarter anticlockwise about the anchor
};

// What a shaded area of the chart shows; the layout styles each kind.
enum class AreaKind {
  Zone,  // a comfort or design envelope
};

// A closed area, filled and outlined, cut at the plot.
struct Area {
  AreaKind kind;
  std::string name;  // UTF-8; what the area is, for a document's readers
  Colour fill;
  std::optional<Stroke> stroke;
  std::vector<Point> outline;  // closed: the last point joins the first
};

struct Marker {
  Point centre;
  double radius;
  bool filled;  // hollow: a state at a pressure other than the chart's
};

struct Rect {
  Box box;
  Colour fill;
  std::optional<Stroke> stroke;
};

// The density of many states: one pixel per chart pixel over `area`,
// premultiplied ARGB (0xAARRGGBB), row by row from the top, 0 where empty.
struct Raster {
  int width = 0, height = 0;
  Box area;
  std::vector<std::uint32_t> pixels;
};

// The whole picture, painted in this order: background, grid, density,
// areas, curves, frame and ticks, markers, panels, panel lines and
// markers, labels.
struct Scene {
  std::string title;  // what the chart shows, for a document's title
  double width = 0, height = 0;
  Box plot{};
  Colour background{1, 1, 1};
  Colour markerColour = Rgb(191, 26, 26);
  std::vector<Polyline> lines;  // grid, curves, frame and ticks, in that order
  std::optional<Raster> density;
  std::vector<Area> areas;
  std::vector<Marker> markers;
  std::vector<Rect> panels;         // legend background and swatches
  std::vector<Polyline> panelLines;  // legend line samples
  std::vector<Marker> panelMarkers;  // legend marker samples
  std::vector<Label> labels;
};

// Text extents in a given font size, from the back end's fonts.
struct TextExtent {
  double width, ascent, descent;
};
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual TextExtent Measure(std::string_view text, double size, bool bold) const = 0;
};

}  // namespace aerimon::chart
