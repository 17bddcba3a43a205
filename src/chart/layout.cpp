// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "chart/curves.h"
#include "chart/density.h"
#include "chart/engine_adapter.h"
#include "chart/placer.h"
#include "chart/zone_outline.h"
#include "common/format_num.h"
#include "common/number_to_text.h"

namespace aerimon::chart {
namespace {

// Sizes of the texts, px.
constexpr double kTitleSize = 18;
constexpr double kAxisTitleSize = 14;
constexpr double kTickSize = 12;
constexpr double kLineLabelSize = 11;
constexpr double kNoteSize = 12;

constexpr Colour kInk = Rgb(26, 26, 26);
constexpr Colour kGridColour = Rgb(219, 219, 219);
constexpr Colour kGridMajorColour = Rgb(191, 191, 191);
constexpr Colour kSaturationColour = Rgb(13, 64, 166);
constexpr Colour kHumidityColour = Rgb(64, 115, 204);
constexpr Colour kWetBulbColour = Rgb(26, 128, 51);
constexpr Colour kEnthalpyColour = Rgb(179, 89, 13);
constexpr Colour kReferenceColour = Rgb(204, 26, 89);
// The zones' colours, in the order they are given, again from the first
// after the last.
constexpr Colour kZoneColours[] = {Rgb(0, 140, 90),  Rgb(0, 100, 190), Rgb(210, 120, 0),
                                   Rgb(150, 60, 170), Rgb(130, 85, 40),  Rgb(0, 140, 150)};
constexpr double kZoneFillAlpha = 0.12;

// Integers (counts, the ticks' whole degrees) through the number rule of
// every other figure.
std::string Whole(double value) { return FormatNum(value, "0"); }

// The moisture axis's step, about ten to fifteen of them to its top: 1, 2 or
// 5 times a power of ten at any scale (the top of a chart at 10^6 kPa is
// 0.0000124 kg/kg) up to 0.1, and a power of ten with tenths for tops
// beyond 1.5 kg/kg.
class MoistureStep {
 public:
  explicit MoistureStep(double top) {
    const int least = static_cast<int>(std::floor(std::log10(top / 15)));
    for (int exponent = least; exponent <= least + 1; ++exponent) {
      for (int multiple : {1, 2, 5}) {
        const double step = Scaled(multiple, exponent);
        if ((exponent < -1 || (exponent == -1 && multiple == 1)) && top / step <= 15) {
          multiple_ = multiple;
          exponent_ = exponent;
          value_ = step;
          return;
        }
      }
    }
    value_ = std::pow(10, std::ceil(std::log10(top / 10)));
  }

  double value() const { return value_; }

  // The label of the i-th tick from 0: with the step's decimals down to
  // millionths, and smaller ones as 7.5e-37, which a label's width holds.
  std::string Label(int i) const {
    if (exponent_ >= -kMostDecimals) {
      const int decimals = std::max(-exponent_, 1);
      return FormatNum(i * value_, "0." + std::string(static_cast<std::size_t>(decimals), '0'));
    }
    // i times the step is an integer times 10^exponent: written from its
    // digits, so no digit comes from a binary approximation.
    const std::string digits = std::to_string(i * multiple_);
    if (digits == "0") return digits;
    std::string text = digits.substr(0, 1);
    const std::string rest = digits.substr(1, digits.find_last_not_of('0'));
    if (!rest.empty()) text += "." + rest;
    return text + "e" + std::to_string(exponent_ + static_cast<int>(digits.size()) - 1);
  }

 private:
  static constexpr int kMostDecimals = 6;

  // The double nearest multiple x 10^exponent.
  static double Scaled(int multiple, int exponent) {
    return std::strtod((std::to_string(multiple) + "e" + std::to_string(exponent)).c_str(),
                       nullptr);
  }

  int multiple_ = 1;
  int exponent_ = -1;  // the label's decimals, for the tenths of large tops
  double value_;
};

using Pieces = std::vector<std::vector<Point>>;

}  // namespace

ChartAxes ChartAxes::For(const ChartSettings& settings, Box plot, double moistureTop) {
  if (settings.style == Style::Psychrometric) return ChartAxes(settings.style, plot, moistureTop);
  // The ordinates of all the chart's air: each degree's isotherm from dry
  // air to saturation or the top moisture content. (Near 101.325 kPa they
  // run from dry air at 0 deg C to the 60 deg C isotherm at the top; the
  // calculator's enthalpy does not follow the pressure, so at others the
  // isotherms tilt and the extremes lie elsewhere.)
  const double pressure = settings.pressure;
  double low = 1e300, high = -1e300;
  for (int t = 0; t <= kMaxDry; ++t) {
    const auto gs = SaturationMoisture(t, pressure);
    if (!gs || !(*gs > 0)) continue;
    const double rhEnd = std::min(100.0, 100 * moistureTop / *gs);
    for (int step = 0; step <= 20; ++step) {
      if (const auto air = AirAt(t, rhEnd * step / 20, pressure)) {
        low = std::min(low, MollierOrdinate(*air));
        high = std::max(high, MollierOrdinate(*air));
      }
    }
  }
  if (!(low < high)) low = 0, high = 1;
  const double margin = (high - low) * 0.02;
  return ChartAxes(settings.style, plot, moistureTop, low - margin, high + margin);
}

AxisValues ChartAxes::Values(const AirPoint& p) const {
  if (style_ == Style::Psychrometric) return {p.dryC, p.moisture};
  return {p.moisture, MollierOrdinate(p)};
}

Point ChartAxes::MapValues(AxisValues v) const {
  const bool psychrometric = style_ == Style::Psychrometric;
  const double across = psychrometric ? v.across / kMaxDry : v.across / top_;
  const double up = psychrometric ? v.up / top_ : (v.up - bottom_) / (ordinateTop_ - bottom_);
  return {plot_.left + across * plot_.Width(), plot_.bottom - up * plot_.Height()};
}

AxisValues ChartAxes::Unmap(Point p) const {
  const double across = (p.x - plot_.left) / plot_.Width();
  const double up = (plot_.bottom - p.y) / plot_.Height();
  if (style_ == Style::Psychrometric) return {across * kMaxDry, up * top_};
  return {across * top_, bottom_ + up * (ordinateTop_ - bottom_)};
}

Box PlotArea(Style style) {
  if (style == Style::Psychrometric) return {40, 56, 1100, 700};
  return {90, 56, 1160, 700};
}

Scene LayOutChart(const ChartSettings& settings, const ChartStates& states,
                  const TextMetrics& metrics) {
  Scene scene;
  scene.width = kChartWidth;
  scene.height = kChartHeight;
  scene.plot = PlotArea(settings.style);
  const double top = states.moistureTop();
  const ChartAxes axes = ChartAxes::For(settings, scene.plot, top);
  const Box& plot = scene.plot;
  const bool psychrometric = settings.style == Style::Psychrometric;
  const double pressure = settings.pressure;
  Placer placer(metrics, {0, 0, scene.width, scene.height});
  std::vector<Label>& labels = scene.labels;

  auto toPixels = [&](const AirCurve& curve) {
    std::vector<Point> points;
    points.reserve(curve.size());
    for (const AirPoint& p : curve) points.push_back(axes.Map(p));
    return points;
  };
  // Adds a line cut to the plot; gives its visible pieces.
  auto addPixels = [&](LineKind kind, double value, const Stroke& stroke,
                       const std::vector<Point>& points) {
    Pieces pieces = ClipToBox(points, plot);
    for (const auto& piece : pieces) scene.lines.push_back({kind, value, stroke, piece, true});
    return pieces;
  };
  auto addCurve = [&](LineKind kind, double value, const Stroke& stroke, const AirCurve& curve) {
    return addPixels(kind, value, stroke, toPixels(curve));
  };

  // --- grid: dry-bulb and moisture lines up to the saturation curve ---
  const MoistureStep moistureAxis(top);
  const double moistureStep = moistureAxis.value();
  const int moistureTicks = static_cast<int>(std::floor(top / moistureStep + 1e-9));
  // On the h-x diagram the 0 and 60 deg C isotherms bound the chart's air
  // inside the plot; on the psychrometric chart they are its frame.
  for (int d = psychrometric ? 1 : 0; d <= (psychrometric ? 59 : 60); ++d) {
    const Stroke stroke{d % 5 == 0 ? kGridMajorColour : kGridColour, d % 5 == 0 ? 0.8 : 0.5, {}};
    if (psychrometric) {
      const auto gs = SaturationMoisture(d, pressure);
      const double upTo = gs ? std::min(*gs, top) : top;
      addPixels(LineKind::Grid, d, stroke,
                {axes.MapValues({double(d), 0}), axes.MapValues({double(d), upTo})});
    } else {
      addCurve(LineKind::Grid, d, stroke, Isotherm(d, pressure));
    }
  }
  for (int i = 1; i <= moistureTicks; ++i) {
    const double g = i * moistureStep;
    if (g >= top) break;
    const std::optional<double> saturated = SaturationDry(g, pressure);
    const Stroke stroke{kGridColour, 0.5, {}};
    if (psychrometric) {
      addPixels(LineKind::Grid, g, stroke,
                {axes.MapValues({saturated.value_or(0), g}), axes.MapValues({kMaxDry, g})});
      continue;
    }
    // Up from the saturation curve, or from the 0 deg C isotherm where air
    // at 0 deg C holds that much.
    const auto from = AirWithMoisture(saturated.value_or(0), g, pressure);
    if (!from) continue;
    addPixels(LineKind::Grid, g, stroke,
              {axes.Map(*from), axes.MapValues({g, axes.ordinateTop()})});
  }

  // --- the calculator's curves ---
  const Stroke saturationStroke{kSaturationColour, 2.0, {}};
  const Stroke humidityStroke{kHumidityColour, 0.9, {}};
  const Stroke wetStroke{kWetBulbColour, 0.9, {5, 3}};
  const Stroke enthalpyStroke{kEnthalpyColour, 0.9, {}};

  std::vector<std::pair<double, Pieces>> humidityLines;
  for (int rh = 10; rh <= 90; rh += 10) {
    Pieces visible;
    for (const AirCurve& piece :
         CurveOverDry([&](double t) { return AirAt(t, rh, pressure); })) {
      for (auto& p : addCurve(LineKind::RelativeHumidity, rh, humidityStroke, piece))
        visible.push_back(std::move(p));
    }
    humidityLines.emplace_back(rh, std::move(visible));
  }
  std::vector<std::pair<double, Pieces>> enthalpyLines;
  for (int h = 0; h <= 470; h += 10) {
    auto visible = addCurve(LineKind::Enthalpy, h, enthalpyStroke, EnthalpyLine(h, pressure));
    if (!visible.empty()) enthalpyLines.emplace_back(h, std::move(visible));
  }
  std::vector<std::pair<double, Pieces>> wetLines;
  for (int tw = 0; tw < 60; tw += 5) {
    auto visible = addCurve(LineKind::WetBulb, tw, wetStroke, WetBulbLine(tw * 10, pressure));
    if (!visible.empty()) wetLines.emplace_back(tw, std::move(visible));
  }
  Pieces saturation;
  for (const AirCurve& piece : CurveOverDry([&](double t) { return AirAt(t, 100, pressure); })) {
    for (auto& p : addCurve(LineKind::Saturation, 100, saturationStroke, piece))
      saturation.push_back(std::move(p));
  }
  for (const auto& piece : saturation) placer.Avoid(piece);

  // --- the handbook's saturation and 50 % lines beside them, dashed ---
  // In a colour of their own: the handbook's saturation line runs within a
  // line's width of the calculator's.
  const Stroke referenceSaturationStroke{kReferenceColour, 1.6, {7, 4}};
  const Stroke referenceHumidityStroke{kReferenceColour, 1.2, {7, 4}};
  if (settings.reference) {
    for (const AirCurve& piece :
         CurveOverDry([&](double t) { return ReferenceAirAt(t, 100, pressure); })) {
      for (const auto& p :
           addCurve(LineKind::ReferenceSaturation, 100, referenceSaturationStroke, piece)) {
        placer.Avoid(p);
      }
    }
    for (const AirCurve& piece :
         CurveOverDry([&](double t) { return ReferenceAirAt(t, 50, pressure); })) {
      addCurve(LineKind::ReferenceHumidity, 50, referenceHumidityStroke, piece);
    }
  }

  // --- the zones: each envelope outlined and lightly shaded ---
  // Mapped point by point (on the h-x diagram the air of each moisture
  // content is placed by the calculator's enthalpy), so an outline follows
  // the curves it runs along.
  std::vector<std::vector<Point>> zoneOutlines;
  for (std::size_t i = 0; i < settings.zones.size(); ++i) {
    const ZoneLimits& zone = settings.zones[i];
    const Colour colour = kZoneColours[i % std::size(kZoneColours)];
    std::vector<Point> outline;
    for (const ZonePoint& p : ZoneOutline(zone, pressure, top)) {
      if (psychrometric) {
        outline.push_back(axes.MapValues({p.dryC, p.moisture}));
      } else if (const auto air = AirWithMoisture(p.dryC, p.moisture, pressure)) {
        outline.push_back(axes.Map(*air));
      }
    }
    if (outline.size() >= 3) {
      Colour fill = colour;
      fill.a = kZoneFillAlpha;
      scene.areas.push_back({AreaKind::Zone, zone.name, fill, Stroke{colour, 1.6, {}}, outline});
    }
    zoneOutlines.push_back(std::move(outline));
  }

  // --- frame, ticks and their labels ---
  const Stroke frameStroke{kInk, 1.2, {}};
  scene.lines.push_back({LineKind::Frame, 0, frameStroke,
                         {{plot.left, plot.top}, {plot.right, plot.top}, {plot.right, plot.bottom},
                          {plot.left, plot.bottom}, {plot.left, plot.top}},
                         false});
  const Stroke tickStroke{kInk, 1.0, {}};
  // Dry-bulb ticks: along the bottom (Psychrometric), or on the h-x
  // diagram's scale at x = 0, where each isotherm starts from dry air.
  for (int d = 0; d <= 60; ++d) {
    const double length = d % 5 == 0 ? 6 : 3;
    std::optional<Point> at;
    if (psychrometric) {
      at = axes.MapValues({double(d), 0});
    } else if (const auto dryAir = AirAt(d, 0, pressure)) {
      at = axes.Map(*dryAir);
    }
    if (!at || at->y < plot.top || at->y > plot.bottom) continue;
    const Point onAxis = psychrometric ? Point{at->x, plot.bottom} : Point{plot.left, at->y};
    const Point outer = psychrometric ? Point{at->x, plot.bottom + length}
                                      : Point{plot.left - length, at->y};
    scene.lines.push_back({LineKind::Tick, double(d), tickStroke, {onAxis, outer}, false});
    if (d % 5 != 0) continue;
    Label label = psychrometric
                      ? placer.Make(Whole(d), {at->x, plot.bottom + 20}, Align::Centre, kTickSize,
                                    false, kInk)
                      : placer.Make(Whole(d), {plot.left - 9, at->y + 4}, Align::Right, kTickSize,
                                    false, kInk);
    placer.Take(label.box);
    labels.push_back(std::move(label));
  }
  // Moisture ticks: along the right (Psychrometric) or the bottom (Mollier).
  for (int i = 0; i <= moistureTicks; ++i) {
    const double g = i * moistureStep;
    const Point at = psychrometric ? axes.MapValues({0, g}) : axes.MapValues({g, 0});
    const Point onAxis = psychrometric ? Point{plot.right, at.y} : Point{at.x, plot.bottom};
    const Point outer = psychrometric ? Point{plot.right + 6, at.y} : Point{at.x, plot.bottom + 6};
    scene.lines.push_back({LineKind::Tick, g, tickStroke, {onAxis, outer}, false});
    Label label = psychrometric
                      ? placer.Make(moistureAxis.Label(i), {plot.right + 9, at.y + 4},
                                    Align::Left, kTickSize, false, kInk)
                      : placer.Make(moistureAxis.Label(i), {at.x, plot.bottom + 20},
                                    Align::Centre, kTickSize, false, kInk);
    if (placer.Free(label.box, placer.bounds())) {
      placer.Take(label.box);
      labels.push_back(std::move(label));
    }
  }
  // Axis titles.
  const std::string dryTitle = "Dry-bulb temperature (°C)";
  const std::string moistureTitle = "Moisture content (kg/kg dry air)";
  {
    Label across = placer.Make(psychrometric ? dryTitle : moistureTitle,
                               {(plot.left + plot.right) / 2, plot.bottom + 44}, Align::Centre,
                               kAxisTitleSize, true, kInk);
    placer.Take(across.box);
    labels.push_back(std::move(across));
    // The upright title reads from the bottom up, beside its tick labels.
    const std::string& upText = psychrometric ? moistureTitle : dryTitle;
    const TextExtent e = metrics.Measure(upText, kAxisTitleSize, true);
    const double x = psychrometric ? plot.right + 82 : plot.left - 40;
    const double middle = (plot.top + plot.bottom) / 2;
    Label up{upText, {x, middle + e.width / 2}, Align::Left, kAxisTitleSize, true, kInk,
             Box{x - e.ascent - 1, middle - e.width / 2 - 1, x + e.descent + 1,
                 middle + e.width / 2 + 1},
             false, true};
    placer.Take(up.box);
    labels.push_back(std::move(up));
  }
  {
    scene.title = (psychrometric ? "Psychrometric chart" : "h-x diagram (Mollier)") +
                  std::string(" at ") + NumberToText(pressure) + " kPa";
    if (!settings.subject.empty()) scene.title = settings.subject + ": " + scene.title;
    Label label = placer.Make(scene.title, {plot.left, 34}, Align::Left, kTitleSize, true, kInk);
    placer.Take(label.box);
    labels.push_back(std::move(label));
  }

  // --- footnote: what was drawn, and what was not ---
  std::vector<std::string> notes;
  const std::uint64_t drawn = states.drawn();
  const std::uint64_t other = states.atOtherPressure();
  auto countOf = [](std::uint64_t n) { return Whole(double(n)) + (n == 1 ? " state" : " states"); };
  if (states.useMarkers()) {
    notes.push_back(countOf(drawn) + " drawn.");
  } else {
    notes.push_back(countOf(states.shaded()) + " drawn as a density: cells of " +
                    FormatNum(ChartStates::kDryCellTenths / 10.0, "0.0") + " °C by " +
                    FormatNum(states.CellMoistureHeight() * 1e3, "0.000") +
                    " g/kg, shaded by the number of states in each.");
  }
  if (states.withoutMoisture() > 0) {
    notes.push_back(Whole(double(states.withoutMoisture())) +
                    (states.withoutMoisture() == 1 ? " state has" : " states have") +
                    " no moisture result (\"< 0\" or \"*******\" in the figures) and " +
                    (states.withoutMoisture() == 1 ? "is" : "are") + " not drawn.");
  }
  if (states.outside() > 0) {
    notes.push_back(Whole(double(states.outside())) +
                    (states.outside() == 1 ? " state lies" : " states lie") +
                    " above the chart's top of " + NumberToText(top) +
                    " kg/kg and " + (states.outside() == 1 ? "is" : "are") + " not drawn.");
  }
  if (other > 0 && states.useMarkers()) {
    notes.push_back(countOf(other) + (other == 1 ? " was" : " were") +
                    " computed at another pressure than the chart's (open markers): they lie at "
                    "their own moisture content, not on these lines.");
  } else if (other > 0) {
    // Shaded by their own moisture they would make a cloud off the lines
    // (far above the saturation curve for a lower pressure).
    notes.push_back(countOf(other) + (other == 1 ? " was" : " were") +
                    " computed at another pressure than the chart's and " +
                    (other == 1 ? "is" : "are") +
                    " not shaded: draw them on a chart of their pressure (--chart-pressure KPA).");
  }
  notes.insert(notes.end(), settings.notes.begin(), settings.notes.end());
  if (!settings.zones.empty()) {
    notes.push_back("Zones outlined by the ASHRAE 2017 handbook's relations at the chart's "
                    "pressure, as the rows' zone columns decide them; each share is of all the "
                    "run's records.");
  }
  notes.push_back("Lines by Aerimon's own formulas: relative humidity 10 to 90 %, wet bulb every "
                  "5 °C (dashed), enthalpy every 10 kJ/kg.");
  if (!psychrometric) {
    notes.push_back("Enthalpy runs on oblique axes: the ordinate is h - 2501 kJ/kg times the "
                    "moisture content, so the isenthalps are parallel straight lines.");
    if (pressure != 101.325) {
      notes.push_back("Aerimon's enthalpy is written for 101.325 kPa and does not follow the "
                      "pressure, so at " + NumberToText(pressure) + " kPa the isotherms tilt.");
    }
  }
  if (settings.reference) {
    notes.push_back("Red long dashes: saturation and 50 % by the ASHRAE Handbook - Fundamentals "
                    "(2017), chapter 1, at the same pressure.");
  }
  for (std::size_t i = 0; i < notes.size(); ++i) {
    Label label = placer.Make(notes[i], {plot.left, plot.bottom + 72 + 17.0 * i}, Align::Left,
                              kNoteSize, false, kInk);
    placer.Take(label.box);
    labels.push_back(std::move(label));
  }
  scene.height = std::max(kChartHeight, plot.bottom + 72 + 17.0 * notes.size());

  // --- legend: the lines, and the states' styles when there are several ---
  struct Entry {
    std::string text;
    std::optional<Stroke> line;
    std::optional<bool> marker;   // filled or open
    std::optional<Colour> swatch;
  };
  std::vector<Entry> entries{{"Saturation (100 %)", saturationStroke, {}, {}},
                             {"Relative humidity, %", humidityStroke, {}, {}},
                             {"Wet bulb, °C", wetStroke, {}, {}},
                             {"Enthalpy, kJ/kg", enthalpyStroke, {}, {}}};
  if (settings.reference) {
    entries.push_back({"Saturation, ASHRAE 2017", referenceSaturationStroke, {}, {}});
    entries.push_back({"50 %, ASHRAE 2017", referenceHumidityStroke, {}, {}});
  }
  for (std::size_t i = 0; i < settings.zones.size(); ++i) {
    Colour swatch = kZoneColours[i % std::size(kZoneColours)];
    swatch.a = 3 * kZoneFillAlpha;
    entries.push_back({settings.zones[i].label, {}, {}, swatch});
  }
  if (states.useMarkers() && other > 0 && other < drawn) {
    entries.push_back({"State at " + NumberToText(pressure) + " kPa", {}, true, {}});
    entries.push_back({"State at another pressure", {}, false, {}});
  }
  if (!states.useMarkers() && states.maxCell() > 0) {
    const std::uint32_t maxCell = states.maxCell();
    std::uint32_t previous = 0;
    for (double v : {0.0, 0.5, 1.0}) {
      const auto count = static_cast<std::uint32_t>(std::lround(std::exp(v * std::log(maxCell))));
      if (count == previous) continue;
      previous = count;
      entries.push_back({Whole(count) + (count == 1 ? " state" : " states") + " per cell", {}, {},
                         DensityColour(count, maxCell)});
    }
  }
  double legendWidth = 0;
  for (const Entry& e : entries) {
    legendWidth = std::max(legendWidth, metrics.Measure(e.text, kTickSize, false).width);
  }
  legendWidth += 54;
  const double rowHeight = 18;
  const double legendHeight = entries.size() * rowHeight + 12;
  // In the corner the curves leave emptiest: beyond the saturation curve
  // (top left of the psychrometric chart, bottom right of the h-x diagram)
  // unless the chart's pressure bends the curves into it.
  const Box topLeft{plot.left + 12, plot.top + 12, plot.left + 12 + legendWidth,
                    plot.top + 12 + legendHeight};
  const Box bottomRight{plot.right - 12 - legendWidth, plot.bottom - 12 - legendHeight,
                        plot.right - 12, plot.bottom - 12};
  const Box topRight{bottomRight.left, topLeft.top, bottomRight.right, topLeft.bottom};
  const Box bottomLeft{topLeft.left, bottomRight.top, topLeft.right, bottomRight.bottom};
  const std::vector<Box> corners = psychrometric
                                       ? std::vector<Box>{topLeft, bottomRight, topRight, bottomLeft}
                                       : std::vector<Box>{bottomRight, topLeft, topRight, bottomLeft};
  auto covered = [&](const Box& box) {
    std::size_t count = 0;
    for (const Polyline& line : scene.lines) {
      if (line.kind == LineKind::Grid || !line.clipToPlot) continue;
      for (const Point& p : line.points) {
        count += p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
      }
    }
    return count;
  };
  Box legend = corners.front();
  std::size_t least = covered(legend);
  for (const Box& corner : corners) {
    const std::size_t count = covered(corner);
    if (count < least) {
      least = count;
      legend = corner;
    }
  }
  scene.panels.push_back({legend, {1, 1, 1, 0.92}, Stroke{kGridMajorColour, 0.8, {}}});
  placer.Take(legend);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const double y = legend.top + 6 + rowHeight * (i + 0.5);
    if (e.line) {
      scene.panelLines.push_back(
          {LineKind::Legend, 0, *e.line, {{legend.left + 10, y}, {legend.left + 40, y}}, false});
    }
    if (e.marker) scene.panelMarkers.push_back({{legend.left + 25, y}, 3.5, *e.marker});
    if (e.swatch) {
      scene.panels.push_back(
          {{legend.left + 14, y - 6, legend.left + 36, y + 6}, *e.swatch, std::nullopt});
    }
    labels.push_back(placer.Make(e.text, {legend.left + 48, y + 4}, Align::Left, kTickSize, false,
                                 kInk));
  }

  // --- line labels, the curves' own first, each where it overlaps nothing ---
  const Box inside{plot.left + 2, plot.top + 2, plot.right - 2, plot.bottom - 2};
  auto along = [&](const Pieces& pieces, const std::string& text, Colour colour,
                   const std::vector<double>& distances, bool fromStart) {
    std::vector<Label> candidates;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      const std::vector<Point> points =
          fromStart ? PointsFromStart(*piece, distances) : PointsFromEnd(*piece, distances);
      for (const Point& p : points) {
        candidates.push_back(placer.Centred(text, p, kLineLabelSize, colour, true));
      }
    }
    return placer.PlaceFirst(candidates, inside, labels);
  };
  // The zones' labels first: inside each envelope at its upper left, else
  // at its middle, else above it.
  for (std::size_t i = 0; i < zoneOutlines.size(); ++i) {
    const std::vector<Point>& outline = zoneOutlines[i];
    if (outline.size() < 3) continue;
    Box box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    double x = 0, y = 0;
    for (const Point& p : outline) {
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
             std::max(box.bottom, p.y)};
      x += p.x;
      y += p.y;
    }
    const std::string& text = settings.zones[i].label;
    const Colour colour = kZoneColours[i % std::size(kZoneColours)];
    const double n = static_cast<double>(outline.size());
    placer.PlaceFirst({placer.Make(text, {box.left + 4, box.top + 14}, Align::Left,
                                   kLineLabelSize, true, colour, true),
                       placer.Centred(text, {x / n, y / n}, kLineLabelSize, colour, true),
                       placer.Make(text, {box.left, box.top - 4}, Align::Left, kLineLabelSize,
                                   true, colour, true),
                       placer.Make(text, {box.left, box.bottom + 14}, Align::Left,
                                   kLineLabelSize, true, colour, true)},
                      inside, labels);
  }
  along(saturation, "100 %", kSaturationColour, Spaced(30, 30, 12), false);
  for (const auto& [rh, pieces] : humidityLines) {
    along(pieces, Whole(rh) + " %", kHumidityColour, Spaced(30, 24, 20), false);
  }
  // Wet-bulb labels beside the line's saturated end, outside the curve.
  for (const auto& [tw, pieces] : wetLines) {
    const std::string text = Whole(tw) + " °C";
    const Point start = pieces.front().front();
    std::vector<Label> candidates;
    const TextExtent e = metrics.Measure(text, kLineLabelSize, false);
    for (double shift : {0.0, 6.0, 12.0}) {
      candidates.push_back(
          psychrometric
              ? placer.Make(text, {start.x - 3 - shift, start.y - 4 - shift}, Align::Right,
                            kLineLabelSize, false, kWetBulbColour)
              : placer.Make(text, {start.x + 4 + shift, start.y + e.ascent + shift}, Align::Left,
                            kLineLabelSize, false, kWetBulbColour));
    }
    if (psychrometric) {
      candidates.push_back(placer.Make(text, {start.x - 3, start.y + e.ascent + 3}, Align::Right,
                                       kLineLabelSize, false, kWetBulbColour));
    }
    if (!placer.PlaceFirst(candidates, inside, labels)) {
      // No room at the saturation curve: on the line itself, near its end.
      along({pieces.back()}, text, kWetBulbColour, Spaced(40, 30, 12), false);
    }
  }
  // Enthalpy labels on the line: from its dry end up on the psychrometric
  // chart; on the h-x diagram from its upper end down, where the oblique
  // lines leave the plot.
  for (const auto& [h, pieces] : enthalpyLines) {
    along(pieces, Whole(h) + " kJ/kg", kEnthalpyColour, Spaced(40, 25, 16), false);
  }

  // --- the states ---
  if (states.useMarkers()) {
    const double radius = drawn == 1 ? 5 : drawn <= 200 ? 4 : 2.5;
    for (const StatePoint& s : states.markers()) {
      scene.markers.push_back(
          {axes.Map({s.dryC, s.moisture, s.enthalpy}), radius, s.atChartPressure});
    }
  } else {
    scene.density = ShadeDensity(states, axes, pressure);
  }
  return scene;
}

}  // namespace aerimon::chart
