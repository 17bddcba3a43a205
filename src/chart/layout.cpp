// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "ashrae/ashrae2017.h"
#include "chart/engine_adapter.h"
#include "common/format_num.h"
#include "common/number_to_text.h"

namespace aerimon::chart {
namespace {

constexpr double kMaxDry = 60;  // deg C, the right (top) end of the dry-bulb axis

// Sizes of the texts, px.
constexpr double kTitleSize = 18;
constexpr double kAxisTitleSize = 14;
constexpr double kTickSize = 12;
constexpr double kLineLabelSize = 11;
constexpr double kNoteSize = 12;

const Colour kInk{0.1, 0.1, 0.1};
const Colour kGridColour{0.86, 0.86, 0.86};
const Colour kGridMajorColour{0.75, 0.75, 0.75};
const Colour kSaturationColour{0.05, 0.25, 0.65};
const Colour kHumidityColour{0.25, 0.45, 0.80};
const Colour kWetBulbColour{0.10, 0.50, 0.20};
const Colour kEnthalpyColour{0.70, 0.35, 0.05};
const Colour kReferenceColour{0.80, 0.10, 0.35};

// A point in data coordinates.
struct DataPoint {
  double dryC, moisture;
};
using DataCurve = std::vector<DataPoint>;

// Integers (counts, the ticks' whole degrees) through the number rule of
// every other figure.
std::string Whole(double value) { return FormatNum(value, "0"); }

// The moisture content of air at a relative humidity by the ASHRAE 2017
// handbook's equations (eqs 5, 6 and 22): none where the vapour pressure
// reaches the total pressure.
std::optional<double> ReferenceMoisture(double dryC, double relativeHumidity, double pressure) {
  const double pw = relativeHumidity / 100 * ashrae2017::SatPressure(dryC);
  if (!(pressure > pw)) return std::nullopt;
  return ashrae2017::kMolarMassRatio * pw / (pressure - pw);
}

// --- curves of the calculator's formulas -----------------------------------

// The dry bulbs of the curves' vertices: every tenth of a degree, the values
// the calculator's states have, so a state of the grid lies on a vertex.
double TenthDry(int tenth) { return tenth / 10.0; }

// Where f changes sign between a and b (f(a) and f(b) of opposite signs), to
// a 2^-40th of the interval: far below a thousandth of a pixel.
double Bisect(double a, double b, const std::function<double(double)>& f) {
  double fa = f(a);
  for (int i = 0; i < 40; ++i) {
    const double m = (a + b) / 2;
    const double fm = f(m);
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return (a + b) / 2;
}

// Pieces of a curve g(t) over the dry bulbs from `fromTenth`, split where
// the calculator has no value.
std::vector<DataCurve> CurveOverDry(int fromTenth,
                                    const std::function<std::optional<double>(double)>& g) {
  std::vector<DataCurve> pieces(1);
  for (int tenth = fromTenth; tenth <= 600; ++tenth) {
    const double t = TenthDry(tenth);
    const auto value = g(t);
    if (value) {
      pieces.back().push_back({t, *value});
    } else if (!pieces.back().empty()) {
      pieces.emplace_back();
    }
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

// Dry bulb at which the saturation content equals g (none below 0 deg C).
std::optional<double> SaturationDry(double g, double pressure) {
  auto excess = [&](double t) {
    const auto gs = SaturationMoisture(t, pressure);
    return gs ? *gs - g : 1.0;  // no value: so much vapour the air cannot hold it
  };
  if (excess(0) >= 0) return std::nullopt;
  if (excess(kMaxDry) < 0) return kMaxDry;
  return Bisect(0, kMaxDry, excess);
}

DataCurve WetBulbLine(int wetTenth, double pressure) {
  DataCurve line;
  const double tw = TenthDry(wetTenth);
  for (int tenth = wetTenth; tenth <= 600; ++tenth) {
    const auto g = GridMoistureContent(static_cast<std::int16_t>(tenth),
                                       static_cast<std::int16_t>(wetTenth), pressure);
    if (!g) {
      // The line meets dry air between the last vertex and this one.
      if (!line.empty()) {
        const double t = Bisect(line.back().dryC, TenthDry(tenth), [&](double d) {
          return RelativeHumidity(d, tw, pressure).value_or(-1);
        });
        line.push_back({t, 0});
      }
      break;
    }
    line.push_back({TenthDry(tenth), *g});
  }
  return line;
}

DataCurve EnthalpyLine(double h, double pressure) {
  auto at = [](double t, double rh) { return Enthalpy(t, rh).value_or(0); };
  // The line runs from the saturation curve (RH 100) down to dry air (RH 0).
  DataCurve line;
  const double satLow = 0, satHigh = kMaxDry;
  if (at(satHigh, 100) < h || at(satLow, 0) > h) return line;
  const double tSaturated =
      at(satLow, 100) >= h ? satLow : Bisect(satLow, satHigh, [&](double t) { return at(t, 100) - h; });
  const double tDry =
      at(satHigh, 0) <= h ? satHigh : Bisect(satLow, satHigh, [&](double t) { return at(t, 0) - h; });
  auto moistureAt = [&](double t) -> std::optional<double> {
    double rh;
    if (at(t, 100) <= h) {
      rh = 100;
    } else if (at(t, 0) >= h) {
      rh = 0;
    } else {
      rh = Bisect(0, 100, [&](double r) { return at(t, r) - h; });
    }
    return MoistureContent(t, rh, pressure);
  };
  auto add = [&](double t) {
    if (const auto g = moistureAt(t)) line.push_back({t, *g});
  };
  add(tSaturated);
  // Enthalpy lines are all but straight (the correction is the same all
  // along one): a vertex every degree.
  for (int tenth = static_cast<int>(std::floor(tSaturated)) * 10 + 10; TenthDry(tenth) < tDry;
       tenth += 10) {
    add(TenthDry(tenth));
  }
  add(tDry);
  return line;
}

// --- pixels -----------------------------------------------------------------

// Cuts a polyline to the pieces inside a box (segment by segment).
std::vector<std::vector<Point>> ClipToBox(const std::vector<Point>& points, const Box& box) {
  std::vector<std::vector<Point>> pieces;
  std::vector<Point> current;
  auto flush = [&] {
    if (current.size() >= 2) pieces.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point a = points[i], b = points[i + 1];
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    bool visible = true;
    auto clip = [&](double p, double q) {
      if (p == 0) {
        if (q < 0) visible = false;
        return;
      }
      const double r = q / p;
      if (p < 0) {
        if (r > t1) visible = false;
        else t0 = std::max(t0, r);
      } else {
        if (r < t0) visible = false;
        else t1 = std::min(t1, r);
      }
    };
    clip(-dx, a.x - box.left);
    clip(dx, box.right - a.x);
    clip(-dy, a.y - box.top);
    clip(dy, box.bottom - a.y);
    if (!visible || t0 > t1) {
      flush();
      continue;
    }
    const Point from = t0 == 0 ? a : Point{a.x + t0 * dx, a.y + t0 * dy};
    const Point to = t1 == 1 ? b : Point{a.x + t1 * dx, a.y + t1 * dy};
    if (current.empty()) current.push_back(from);
    current.push_back(to);
    if (t1 < 1) flush();
  }
  flush();
  return pieces;
}

// Labels go where nothing taken is: the boxes placed so far, and the points
// of curves a label must not hide.
class Placer {
 public:
  Placer(const TextMetrics& metrics, Box bounds) : metrics_(metrics), bounds_(bounds) {}

  void Take(const Box& box) { taken_.push_back(box); }
  void Avoid(const std::vector<Point>& points) {
    avoid_.insert(avoid_.end(), points.begin(), points.end());
  }

  Label Make(std::string text, Point anchor, Align align, double size, bool bold,
             Colour colour, bool knockout = false) const {
    const TextExtent e = metrics_.Measure(text, size, bold);
    double left = anchor.x;
    if (align == Align::Centre) left -= e.width / 2;
    if (align == Align::Right) left -= e.width;
    Label label{std::move(text), anchor, align, size, bold, colour,
                Box{left - 1, anchor.y - e.ascent - 1, left + e.width + 1, anchor.y + e.descent + 1},
                knockout};
    return label;
  }

  // A label with its box centred on a point.
  Label Centred(std::string text, Point centre, double size, Colour colour, bool knockout) const {
    const TextExtent e = metrics_.Measure(text, size, false);
    const double baseline = centre.y + (e.ascent - e.descent) / 2;
    return Make(std::move(text), {centre.x, baseline}, Align::Centre, size, false, colour,
                knockout);
  }

  bool Free(const Box& box, const Box& within) const {
    if (!box.Inside(within)) return false;
    for (const Box& other : taken_) {
      if (box.Overlaps(other, 1.5)) return false;
    }
    for (const Point& p : avoid_) {
      if (p.x > box.left - 1 && p.x < box.right + 1 && p.y > box.top - 1 && p.y < box.bottom + 1)
        return false;
    }
    return true;
  }

  // Places the first candidate that is free; false when none is.
  bool PlaceFirst(const std::vector<Label>& candidates, const Box& within,
                  std::vector<Label>& labels) {
    for (const Label& candidate : candidates) {
      if (Free(candidate.box, within)) {
        Take(candidate.box);
        labels.push_back(candidate);
        return true;
      }
    }
    return false;
  }

  const Box& bounds() const { return bounds_; }

 private:
  const TextMetrics& metrics_;
  Box bounds_;
  std::vector<Box> taken_;
  std::vector<Point> avoid_;
};

// Points along a polyline at the given distances from its end (measured
// back along it).
std::vector<Point> PointsFromEnd(const std::vector<Point>& points,
                                 const std::vector<double>& distances) {
  std::vector<Point> found;
  for (double want : distances) {
    double walked = 0;
    for (std::size_t i = points.size() - 1; i > 0; --i) {
      const Point a = points[i], b = points[i - 1];
      const double step = std::hypot(b.x - a.x, b.y - a.y);
      if (walked + step >= want && step > 0) {
        const double f = (want - walked) / step;
        found.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
        break;
      }
      walked += step;
    }
  }
  return found;
}

std::vector<double> Spaced(double first, double step, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(first + i * step);
  return values;
}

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

std::uint32_t Premultiplied(Colour c) {
  auto byte = [](double v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return byte(c.a) << 24 | byte(c.r * c.a) << 16 | byte(c.g * c.a) << 8 | byte(c.b * c.a);
}

// The shade of a cell holding `count` of at most `maxCount` states.
Colour DensityColour(std::uint32_t count, std::uint32_t maxCount) {
  const double v = maxCount > 1 ? std::log(count) / std::log(maxCount) : 1.0;
  const Colour light{0.70, 0.82, 0.93}, dark{0.03, 0.15, 0.40};
  return {light.r + (dark.r - light.r) * v, light.g + (dark.g - light.g) * v,
          light.b + (dark.b - light.b) * v};
}

}  // namespace

Point ChartAxes::Map(double dryC, double moisture) const {
  const double across = style_ == Style::Psychrometric ? dryC / kMaxDry : moisture / top_;
  const double up = style_ == Style::Psychrometric ? moisture / top_ : dryC / kMaxDry;
  return {plot_.left + across * plot_.Width(), plot_.bottom - up * plot_.Height()};
}

void ChartAxes::Unmap(Point p, double* dryC, double* moisture) const {
  const double across = (p.x - plot_.left) / plot_.Width();
  const double up = (plot_.bottom - p.y) / plot_.Height();
  if (style_ == Style::Psychrometric) {
    *dryC = across * kMaxDry;
    *moisture = up * top_;
  } else {
    *dryC = up * kMaxDry;
    *moisture = across * top_;
  }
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
  const ChartAxes axes(settings.style, scene.plot, top);
  const Box& plot = scene.plot;
  const bool psychrometric = settings.style == Style::Psychrometric;
  const double pressure = settings.pressure;
  Placer placer(metrics, {0, 0, scene.width, scene.height});
  std::vector<Label>& labels = scene.labels;

  auto toPixels = [&](const DataCurve& curve) {
    std::vector<Point> points;
    points.reserve(curve.size());
    for (const DataPoint& p : curve) points.push_back(axes.Map(p.dryC, p.moisture));
    return points;
  };
  // Adds a curve cut to the plot; gives its visible pieces.
  auto addCurve = [&](LineKind kind, double value, const Stroke& stroke, const DataCurve& curve) {
    std::vector<std::vector<Point>> pieces = ClipToBox(toPixels(curve), plot);
    for (const auto& piece : pieces) scene.lines.push_back({kind, value, stroke, piece, true});
    return pieces;
  };

  // --- grid: dry-bulb and moisture lines below the saturation curve ---
  const MoistureStep moistureAxis(top);
  const double moistureStep = moistureAxis.value();
  const int moistureTicks = static_cast<int>(std::floor(top / moistureStep + 1e-9));
  for (int d = 1; d < 60; ++d) {
    const auto gs = SaturationMoisture(d, pressure);
    const double upTo = gs ? std::min(*gs, top) : top;
    const Stroke stroke{d % 5 == 0 ? kGridMajorColour : kGridColour, d % 5 == 0 ? 0.8 : 0.5, {}};
    addCurve(LineKind::Grid, d, stroke, {{double(d), 0}, {double(d), upTo}});
  }
  for (int i = 1; i <= moistureTicks; ++i) {
    const double g = i * moistureStep;
    if (g >= top) break;
    const double from = SaturationDry(g, pressure).value_or(0);
    addCurve(LineKind::Grid, g, {kGridColour, 0.5, {}}, {{from, g}, {kMaxDry, g}});
  }

  // --- the calculator's curves ---
  const Stroke saturationStroke{kSaturationColour, 2.0, {}};
  const Stroke humidityStroke{kHumidityColour, 0.9, {}};
  const Stroke wetStroke{kWetBulbColour, 0.9, {5, 3}};
  const Stroke enthalpyStroke{kEnthalpyColour, 0.9, {}};

  std::vector<std::pair<double, std::vector<std::vector<Point>>>> humidityLines;
  for (int rh = 10; rh <= 90; rh += 10) {
    std::vector<std::vector<Point>> visible;
    for (const DataCurve& piece : CurveOverDry(0, [&](double t) {
           return MoistureContent(t, rh, pressure);
         })) {
      for (auto& p : addCurve(LineKind::RelativeHumidity, rh, humidityStroke, piece))
        visible.push_back(std::move(p));
    }
    humidityLines.emplace_back(rh, std::move(visible));
  }
  std::vector<std::pair<double, std::vector<std::vector<Point>>>> enthalpyLines;
  for (int h = 0; h <= 470; h += 10) {
    auto visible = addCurve(LineKind::Enthalpy, h, enthalpyStroke, EnthalpyLine(h, pressure));
    if (!visible.empty()) enthalpyLines.emplace_back(h, std::move(visible));
  }
  std::vector<std::pair<double, std::vector<std::vector<Point>>>> wetLines;
  for (int tw = 0; tw < 60; tw += 5) {
    auto visible = addCurve(LineKind::WetBulb, tw, wetStroke, WetBulbLine(tw * 10, pressure));
    if (!visible.empty()) wetLines.emplace_back(tw, std::move(visible));
  }
  std::vector<std::vector<Point>> saturation;
  for (const DataCurve& piece :
       CurveOverDry(0, [&](double t) { return SaturationMoisture(t, pressure); })) {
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
    for (const DataCurve& piece :
         CurveOverDry(0, [&](double t) { return ReferenceMoisture(t, 100, pressure); })) {
      for (const auto& p :
           addCurve(LineKind::ReferenceSaturation, 100, referenceSaturationStroke, piece)) {
        placer.Avoid(p);
      }
    }
    for (const DataCurve& piece :
         CurveOverDry(0, [&](double t) { return ReferenceMoisture(t, 50, pressure); })) {
      addCurve(LineKind::ReferenceHumidity, 50, referenceHumidityStroke, piece);
    }
  }

  // --- frame, ticks and their labels ---
  const Stroke frameStroke{kInk, 1.2, {}};
  scene.lines.push_back({LineKind::Frame, 0, frameStroke,
                         {{plot.left, plot.top}, {plot.right, plot.top}, {plot.right, plot.bottom},
                          {plot.left, plot.bottom}, {plot.left, plot.top}},
                         false});
  const Stroke tickStroke{kInk, 1.0, {}};
  // Dry-bulb ticks: along the bottom (Psychrometric) or the left (Mollier).
  for (int d = 0; d <= 60; ++d) {
    const double length = d % 5 == 0 ? 6 : 3;
    const Point at = axes.Map(d, 0);
    const Point onAxis = psychrometric ? Point{at.x, plot.bottom} : Point{plot.left, at.y};
    const Point outer = psychrometric ? Point{at.x, plot.bottom + length}
                                      : Point{plot.left - length, at.y};
    scene.lines.push_back({LineKind::Tick, double(d), tickStroke, {onAxis, outer}, false});
    if (d % 5 != 0) continue;
    Label label = psychrometric
                      ? placer.Make(Whole(d), {at.x, plot.bottom + 20}, Align::Centre, kTickSize,
                                    false, kInk)
                      : placer.Make(Whole(d), {plot.left - 9, at.y + 4}, Align::Right, kTickSize,
                                    false, kInk);
    placer.Take(label.box);
    labels.push_back(std::move(label));
  }
  // Moisture ticks: along the right (Psychrometric) or the bottom (Mollier).
  for (int i = 0; i <= moistureTicks; ++i) {
    const double g = i * moistureStep;
    const Point at = axes.Map(0, g);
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
    const std::string title =
        (psychrometric ? "Psychrometric chart" : "h-x diagram (Mollier)") +
        std::string(" at ") + NumberToText(pressure) + " kPa";
    Label label = placer.Make(title, {plot.left, 34}, Align::Left, kTitleSize, true, kInk);
    placer.Take(label.box);
    labels.push_back(std::move(label));
  }

  // --- footnote: what was drawn, and what was not ---
  std::vector<std::string> notes;
  const std::uint64_t drawn = states.drawn();
  if (states.useMarkers()) {
    notes.push_back(Whole(double(drawn)) + (drawn == 1 ? " state" : " states") + " drawn.");
  } else {
    notes.push_back(Whole(double(drawn)) + " states drawn as a density: cells of " +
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
  if (states.atOtherPressure() > 0) {
    notes.push_back(Whole(double(states.atOtherPressure())) +
                    (states.atOtherPressure() == 1 ? " state was" : " states were") +
                    " computed at another pressure than the chart's" +
                    (states.useMarkers() ? " (open markers)" : "") +
                    ": they lie at their own moisture content, not on these lines.");
  }
  notes.push_back("Lines by Aerimon's own formulas: relative humidity 10 to 90 %, wet bulb every "
                  "5 °C (dashed), enthalpy every 10 kJ/kg.");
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
  if (states.useMarkers() && states.atOtherPressure() > 0 && states.atOtherPressure() < drawn) {
    entries.push_back({"State at " + NumberToText(pressure) + " kPa", {}, true, {}});
    entries.push_back({"State at another pressure", {}, false, {}});
  }
  if (!states.useMarkers()) {
    const std::uint32_t maxCell = std::max<std::uint32_t>(states.maxCell(), 1);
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
  // In the empty corner beyond the saturation curve.
  const Box legend = psychrometric
                         ? Box{plot.left + 12, plot.top + 12, plot.left + 12 + legendWidth,
                               plot.top + 12 + legendHeight}
                         : Box{plot.right - 12 - legendWidth, plot.bottom - 12 - legendHeight,
                               plot.right - 12, plot.bottom - 12};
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
  auto alongFromEnd = [&](const std::vector<std::vector<Point>>& pieces, const std::string& text,
                          Colour colour, const std::vector<double>& distances) {
    std::vector<Label> candidates;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      for (const Point& p : PointsFromEnd(*piece, distances)) {
        candidates.push_back(placer.Centred(text, p, kLineLabelSize, colour, true));
      }
    }
    placer.PlaceFirst(candidates, inside, labels);
  };
  alongFromEnd(saturation, "100 %", kSaturationColour, Spaced(30, 30, 12));
  for (const auto& [rh, pieces] : humidityLines) {
    alongFromEnd(pieces, Whole(rh) + " %", kHumidityColour, Spaced(30, 24, 20));
  }
  // Wet-bulb labels beside the line's saturated end, outside the curve.
  for (const auto& [tw, pieces] : wetLines) {
    const std::string text = Whole(tw) + " °C";
    const Point start = pieces.front().front();
    std::vector<Label> candidates;
    const TextExtent e = metrics.Measure(text, kLineLabelSize, false);
    if (psychrometric) {
      for (double shift : {0.0, 6.0, 12.0}) {
        candidates.push_back(placer.Make(text, {start.x - 3 - shift, start.y - 4 - shift},
                                         Align::Right, kLineLabelSize, false, kWetBulbColour));
      }
      candidates.push_back(placer.Make(text, {start.x - 3, start.y + e.ascent + 3}, Align::Right,
                                       kLineLabelSize, false, kWetBulbColour));
    } else {
      for (double shift : {0.0, 6.0, 12.0}) {
        candidates.push_back(placer.Make(text, {start.x + 4 + shift, start.y + e.ascent + shift},
                                         Align::Left, kLineLabelSize, false, kWetBulbColour));
      }
    }
    if (!placer.PlaceFirst(candidates, inside, labels)) {
      // No room at the saturation curve: on the line itself, near its end.
      std::vector<Label> along;
      for (const Point& p : PointsFromEnd(pieces.back(), Spaced(40, 30, 12))) {
        along.push_back(placer.Centred(text, p, kLineLabelSize, kWetBulbColour, true));
      }
      placer.PlaceFirst(along, inside, labels);
    }
  }
  // Enthalpy labels on the line, from its dry end up.
  for (const auto& [h, pieces] : enthalpyLines) {
    std::vector<Label> candidates;
    for (const auto& piece : pieces) {
      for (const Point& p : PointsFromEnd(piece, Spaced(40, 25, 16))) {
        candidates.push_back(
            placer.Centred(Whole(h) + " kJ/kg", p, kLineLabelSize, kEnthalpyColour, true));
      }
    }
    placer.PlaceFirst(candidates, inside, labels);
  }

  // --- the states ---
  if (states.useMarkers()) {
    const double radius = drawn == 1 ? 5 : drawn <= 200 ? 4 : 2.5;
    for (const StatePoint& s : states.markers()) {
      scene.markers.push_back({axes.Map(s.dryC, s.moisture), radius, s.atChartPressure});
    }
  } else {
    Raster raster;
    raster.area = plot;
    raster.width = static_cast<int>(std::lround(plot.Width()));
    raster.height = static_cast<int>(std::lround(plot.Height()));
    raster.pixels.assign(static_cast<std::size_t>(raster.width) * raster.height, 0);
    const std::uint32_t maxCell = std::max<std::uint32_t>(states.maxCell(), 1);
    for (int y = 0; y < raster.height; ++y) {
      for (int x = 0; x < raster.width; ++x) {
        double t, g;
        axes.Unmap({plot.left + x + 0.5, plot.top + y + 0.5}, &t, &g);
        const long dry = ChartStates::DryCell(t);
        const long wet = states.MoistureCell(g);
        if (dry < 0 || dry >= ChartStates::kDryCells || wet < 0 ||
            wet >= ChartStates::kMoistureCells)
          continue;
        const std::uint32_t count = states.Cell(static_cast<int>(dry), static_cast<int>(wet));
        if (count == 0) continue;
        raster.pixels[static_cast<std::size_t>(y) * raster.width + x] =
            Premultiplied(DensityColour(count, maxCell));
      }
    }
    scene.density = std::move(raster);
  }
  return scene;
}

}  // namespace aerimon::chart
