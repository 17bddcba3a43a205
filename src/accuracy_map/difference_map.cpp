// SPDX-License-Identifier: GPL-3.0-or-later
#include "accuracy_map/difference_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

#include "common/format_num.h"
#include "psychro/bars.h"

namespace aerimon::chart {
namespace {

// Map scales by this and the shading loop uses it to turn pixels back into temperatures. The loops
// for grid lines and ticks have the same 60 written out, so a change has to reach them too.
constexpr double kTop = 60;  // deg C, both axes
// Left, top, right, bottom: 600 by 600 pixels, so 10 pixels to a degree on both axes.
const Box kPlot{90, 86, 690, 686};

const Colour kInk{0.1, 0.1, 0.1};
const Colour kGridColour{0.80, 0.80, 0.80};
const Colour kNoFigure{0.72, 0.72, 0.72};
const Colour kNearZero{0.97, 0.97, 0.95};
const Colour kLightBlue{0.84, 0.89, 0.97}, kDarkBlue{0.05, 0.20, 0.55};
const Colour kLightRed{0.99, 0.87, 0.80}, kDarkRed{0.62, 0.06, 0.06};

// Chart y grows downwards, so the wet bulb is taken off the bottom edge: 30 dry and 15 wet give x
// = 90 + 300 = 390 and y = 686 - 150 = 536.
Point Map(double dry, double wet) {
  return {kPlot.left + dry / kTop * kPlot.Width(), kPlot.bottom - wet / kTop * kPlot.Height()};
}

// t = 0 gives a and t = 1 gives b; t itself is not limited here.
Colour Mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Packs alpha, red, green and blue from the top byte down, with alpha full. A grey of 0.72 becomes
// round(183.6) = 184, hence 0xFFB8B8B8. A pixel left at 0 has no alpha and so differs from every
// colour made here.
std::uint32_t Opaque(const Colour& c) {
  auto channel = [](double v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Band b holds the values from levels[b - 1] up to levels[b].
std::size_t BandOf(const std::vector<double>& levels, double value) {
  // The count of levels not above the value, from 0 to levels.size(). A value equal to a level
  // belongs to the band over it: with -1.5, -1, -0.5, -0.25, -0.05, 0.05 the value -0.5 is in band
  // 3.
  return static_cast<std::size_t>(std::upper_bound(levels.begin(), levels.end(), value) -
                                  levels.begin());
}

// The band holding 0 is near white; the bands below it run from light to dark blue and those above
// from light to dark red, darkest farthest out.
Colour BandColour(const std::vector<double>& levels, std::size_t band) {
  const std::size_t zero = BandOf(levels, 0.0);
  if (band == zero) return kNearZero;
  if (band < zero) {
    // A single band on this side takes the dark end, which also avoids dividing 0 by 0. With zero
    // = 5, band 4 gets t = 0 and band 0 gets t = 4/4 = 1. As band < zero, the unsigned subtraction
    // cannot wrap.
    const double t = zero <= 1 ? 1.0 : static_cast<double>(zero - 1 - band) / (zero - 1);
    return Mix(kLightBlue, kDarkBlue, t);
  }
  const std::size_t above = levels.size() - zero;
  // With nine levels and zero = 6 there are three bands above: 7, 8 and 9 get t = 0, 0.5 and 1.
  const double t = above <= 1 ? 1.0 : static_cast<double>(band - zero - 1) / (above - 1);
  return Mix(kLightRed, kDarkRed, t);
}

// The anchor lies on the baseline. The box worked out from the measured extent is what the contour
// labels use to keep clear of each other and of the plot's edge.
Label MakeLabel(const TextMetrics& metrics, std::string text, Point anchor, Align align,
                double size, bool bold, Colour colour, bool knockout) {
  const TextExtent e = metrics.Measure(text, size, bold);
  const double left = align == Align::Left    ? anchor.x
                      : align == Align::Right ? anchor.x - e.width
                                              : anchor.x - e.width / 2;
  // text is moved away here, so it has to be measured before.
  Label label{std::move(text), anchor, align, size, bold, colour,
              {left, anchor.y - e.ascent, left + e.width, anchor.y + e.descent}, knockout};
  return label;
}

// The value at a point of the plane: bilinear between the four grid states
// around it where all four have values, else the nearest grid state's.
// `known` false: no state there (above the diagonal).
std::optional<double> Sample(const PlaneGrid& grid, double dry, double wet, bool* known,
                             bool* hasValue) {
  // From degrees to grid steps: at a step of 5 tenths, 23.2 degrees is 46.4, between states 46 and
  // 47.
  const double gx = dry * 10 / grid.step(), gy = wet * 10 / grid.step();
  const int i0 = static_cast<int>(std::floor(gx)), j0 = static_cast<int>(std::floor(gy));
  const auto a = grid.At(i0, j0), b = grid.At(i0 + 1, j0), c = grid.At(i0, j0 + 1),
             d = grid.At(i0 + 1, j0 + 1);
  *known = true;
  *hasValue = true;
  // Fails beside the diagonal, where the upper left corner would have its wet bulb above its dry
  // bulb, at the far edges, and next to a state without a value.
  if (a && b && c && d) {
    const double fx = gx - i0, fy = gy - j0;
    return (*a * (1 - fx) + *b * fx) * (1 - fy) + (*c * (1 - fx) + *d * fx) * fy;
  }
  int i = static_cast<int>(std::lround(gx)), j = static_cast<int>(std::lround(gy));
  j = std::min(j, i);
  *known = grid.Known(i, j);
  // At gives nothing both for a state never set and for one set without a value. Known tells them
  // apart: the caller leaves the first blank and paints the second grey.
  const auto v = grid.At(i, j);
  *hasValue = v.has_value();
  return v;
}

// One piece of a contour inside one triangle of grid states, between the
// crossings of two of its edges. An edge is named by its two grid states.
using EdgeKey = std::pair<int, int>;
// Point a lies on edge from and point b on edge to; Chain relies on this pairing when it walks a
// segment in either direction.
struct Segment {
  EdgeKey from, to;
  Point a, b;
};

struct GridPoint {
  int i, j;
  double value;
};

// Adds the straight piece of the contour inside one triangle, taking the values as linear along
// each edge, or nothing if the level does not pass through it.
void ContourTriangle(const std::array<GridPoint, 3>& t, double level, int points, int step,
                     std::vector<Segment>& segments) {
  // i is below points, so no two states share a number.
  auto id = [points](const GridPoint& p) { return p.j * points + p.i; };
  auto key = [&](const GridPoint& p, const GridPoint& q) {
    // Smaller number first, so two neighbouring triangles name their common edge alike whichever
    // way each goes round it.
    return EdgeKey{std::min(id(p), id(q)), std::max(id(p), id(q))};
  };
  auto cross = [&](const GridPoint& p, const GridPoint& q) {
    // Called only for an edge with one end at or above the level and the other below, so the
    // divisor is not zero. Values 0.25 and 1.25 with level 0.5 give f = 0.25.
    const double f = (level - p.value) / (q.value - p.value);
    const double i = p.i + (q.i - p.i) * f, j = p.j + (q.j - p.j) * f;
    return Map(i * step / 10.0, j * step / 10.0);
  };
  std::vector<std::pair<EdgeKey, Point>> crossings;
  for (int e = 0; e < 3; ++e) {
    const GridPoint& p = t[e];
    const GridPoint& q = t[(e + 1) % 3];
    // A corner exactly on the level counts as above, as in BandOf. Each corner is thus on one of
    // two sides, and a triangle has either two crossed edges or none.
    if ((p.value >= level) != (q.value >= level)) {
      crossings.emplace_back(key(p, q), cross(p, q));
    }
  }
  if (crossings.size() == 2) {
    segments.push_back({crossings[0].first, crossings[1].first, crossings[0].second,
                        crossings[1].second});
  }
}

// Joins the segments of one level into polylines through their shared edges.
std::vector<std::vector<Point>> Chain(const std::vector<Segment>& segments) {
  // An edge belongs to at most two triangles, so each list holds one segment at the border of the
  // known values and two elsewhere.
  std::map<EdgeKey, std::vector<std::size_t>> byEdge;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    byEdge[segments[s].from].push_back(s);
    byEdge[segments[s].to].push_back(s);
  }
  std::vector<bool> used(segments.size(), false);
  std::vector<std::vector<Point>> chains;
  auto extend = [&](std::vector<Point>& chain, EdgeKey edge, bool atBack) {
    while (true) {
      std::size_t next = segments.size();
      for (std::size_t s : byEdge[edge]) {
        if (!used[s]) next = s;
      }
      // Nothing unused is left at this edge: the contour has reached the border, or has come round
      // to its start, in which case the polyline ends where it began.
      if (next == segments.size()) return;
      used[next] = true;
      const Segment& s = segments[next];
      const bool forward = s.from == edge;
      const Point p = forward ? s.b : s.a;
      edge = forward ? s.to : s.from;
      if (atBack) chain.push_back(p); else chain.insert(chain.begin(), p);
    }
  };
  // Chains that end at the border of the known states start there, so an
  // open contour is one polyline; closed ones start anywhere.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t s = 0; s < segments.size(); ++s) {
      if (used[s]) continue;
      // Only the from end is tested. An open contour missed for that reason is picked up in the
      // second pass and still becomes one polyline, since it is extended both ways.
      const bool endsOpen = byEdge[segments[s].from].size() == 1;
      if (pass == 0 && !endsOpen) continue;
      // Marked before extending, or extend would find this same segment again through its own
      // edges.
      used[s] = true;
      std::vector<Point> chain{segments[s].a, segments[s].b};
      extend(chain, segments[s].to, true);
      extend(chain, segments[s].from, false);
      chains.push_back(std::move(chain));
    }
  }
  return chains;
}

double Length(const std::vector<Point>& chain) {
  double length = 0;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    length += std::hypot(chain[k].x - chain[k - 1].x, chain[k].y - chain[k - 1].y);
  }
  return length;
}

// Walks along the chain using up the distance: with pieces of 30 and 50 pixels, 40 leaves 10 for
// the second, a fifth of the way along it. Beyond the end it gives the last point; the chain must
// not be empty.
Point AtLength(const std::vector<Point>& chain, double at) {
  for (std::size_t k = 1; k < chain.size(); ++k) {
    const double piece = std::hypot(chain[k].x - chain[k - 1].x, chain[k].y - chain[k - 1].y);
    if (at <= piece && piece > 0) {
      const double f = at / piece;
      return {chain[k - 1].x + (chain[k].x - chain[k - 1].x) * f,
              chain[k - 1].y + (chain[k].y - chain[k - 1].y) * f};
    }
    at -= piece;
  }
  return chain.back();
}

}  // namespace

// A step below 1 becomes 1, which keeps the division sound. Members are initialised in the order
// the class declares them, so step_ has to stand before points_, and points_ before the two
// arrays.
PlaneGrid::PlaneGrid(int stepTenths)
    : step_(stepTenths < 1 ? 1 : stepTenths),
      points_(psychro::kTemperatureBar.maximum / step_ + 1),
      values_(static_cast<std::size_t>(points_) * points_),
      known_(static_cast<std::size_t>(points_) * points_, false) {}

// Takes tenths of a degree, while At and Known take grid positions. Setting a state again replaces
// its value.
bool PlaneGrid::Set(int dryTenths, int wetTenths, std::optional<double> value) {
  if (dryTenths % step_ != 0 || wetTenths % step_ != 0) return false;
  const int i = dryTenths / step_, j = wetTenths / step_;
  // Negative multiples of the step pass the test above and are caught here. j needs no upper test
  // of its own, as j <= i < points_.
  if (i < 0 || j < 0 || i >= points_ || j > i) return false;
  const std::size_t at = static_cast<std::size_t>(j) * points_ + i;
  values_[at] = value;
  known_[at] = true;
  return true;
}

// Positions outside the grid are allowed and give nothing, so Sample can ask for neighbours past
// the edges without checking.
std::optional<double> PlaneGrid::At(int i, int j) const {
  if (i < 0 || j < 0 || i >= points_ || j >= points_ || j > i) return std::nullopt;
  return values_[static_cast<std::size_t>(j) * points_ + i];
}

bool PlaneGrid::Known(int i, int j) const {
  if (i < 0 || j < 0 || i >= points_ || j >= points_ || j > i) return false;
  return known_[static_cast<std::size_t>(j) * points_ + i];
}

std::string LevelText(double level) {
  std::string pattern = "0";
  for (int decimals = 0; decimals <= 3; ++decimals) {
    const std::string text = FormatNum(level, pattern);
    if (std::fabs(std::strtod(text.c_str(), nullptr) - level) < 1e-9 || decimals == 3) {
      return text;
    }
    pattern += decimals == 0 ? ".0" : "0";
  }
  return FormatNum(level, pattern);
}

// settings.levels must ascend and hold at least one entry. Shading, contours and legend all draw
// on the same levels, so colours, lines and band names agree.
Scene LayOutDifferenceMap(const PlaneGrid& grid, const DifferenceMapSettings& settings,
                          const TextMetrics& metrics) {
  Scene scene;
  scene.width = kMapWidth;
  scene.height = kMapHeight;
  scene.plot = kPlot;
  const std::vector<double>& levels = settings.levels;

  // The shading, one pixel per chart pixel; nothing above the diagonal.
  Raster raster;
  raster.width = static_cast<int>(kPlot.Width());
  raster.height = static_cast<int>(kPlot.Height());
  raster.area = kPlot;
  // Starts with every pixel fully transparent; the loop writes only those that have a state.
  raster.pixels.assign(static_cast<std::size_t>(raster.width) * raster.height, 0);
  for (int y = 0; y < raster.height; ++y) {
    // Taken at the pixel's centre, with row 0 at the top: the first row is 599.5 / 600 * 60 =
    // 59.95 degrees.
    const double wet = (raster.height - y - 0.5) / raster.height * kTop;
    for (int x = 0; x < raster.width; ++x) {
      const double dry = (x + 0.5) / raster.width * kTop;
      if (wet > dry) continue;
      bool known = false, hasValue = false;
      const auto v = Sample(grid, dry, wet, &known, &hasValue);
      if (!known) continue;
      const Colour c = hasValue ? BandColour(levels, BandOf(levels, *v)) : kNoFigure;
      raster.pixels[static_cast<std::size_t>(y) * raster.width + x] = Opaque(c);
    }
  }
  scene.density = std::move(raster);

  // Grid lines and the frame.
  const Stroke gridStroke{kGridColour, 0.8, {}};
  // 0 and 60 are left out because the frame runs there.
  for (int t = 10; t < 60; t += 10) {
    scene.lines.push_back({LineKind::Grid, 0, gridStroke, {Map(t, 0), Map(t, kTop)}, true});
    scene.lines.push_back({LineKind::Grid, 0, gridStroke, {Map(0, t), Map(kTop, t)}, true});
  }

  // The contours, with their values on them.
  const Stroke contourStroke{{0.15, 0.15, 0.15}, 0.9, {}};
  // Shared by all levels, so that labels of different contours keep apart too.
  std::vector<Box> placed;
  std::vector<Label> contourLabels;
  const Box inner{kPlot.left + 3, kPlot.top + 3, kPlot.right - 3, kPlot.bottom - 3};
  const int n = grid.points();
  for (double level : levels) {
    std::vector<Segment> segments;
    for (int j = 0; j + 1 < n; ++j) {
      // Starts at the diagonal. Cells are cut from (i, j) to (i + 1, j + 1), so in a cell on the
      // diagonal the cut is the saturation line itself: the lower triangle is used and the upper
      // one drops out for want of a state.
      for (int i = j; i + 1 < n; ++i) {
        auto at = [&grid](int a, int b) { return grid.At(a, b); };
        const auto p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1),
                   p01 = at(i, j + 1);
        // Each triangle needs only its own three values, so one missing figure opens a gap in the
        // contour no wider than the triangles touching it.
        if (p00 && p10 && p11) {
          ContourTriangle({GridPoint{i, j, *p00}, {i + 1, j, *p10}, {i + 1, j + 1, *p11}}, level,
                          n, grid.step(), segments);
        }
        if (p00 && p11 && p01) {
          ContourTriangle({GridPoint{i, j, *p00}, {i + 1, j + 1, *p11}, {i, j + 1, *p01}}, level,
                          n, grid.step(), segments);
        }
      }
    }
    const std::string text = LevelText(level);
    for (std::vector<Point>& chain : Chain(segments)) {
      const double length = Length(chain);
      // Shorter contours are drawn without a value.
      if (length >= 70) {
        // One label per 260 px of contour, each moved along it until it
        // clears the labels already placed.
        const int count = std::max(1, static_cast<int>(length / 260));
        for (int k = 0; k < count; ++k) {
          // The middle of each of count equal parts: 600 pixels give two labels, aimed at 150 and
          // 450.
          const double target = length * (k + 0.5) / count;
          // Nearest places first. If none of them fits, this label is left out.
          for (double shift : {0.0, 25.0, -25.0, 50.0, -50.0, 75.0, -75.0, 100.0, -100.0}) {
            const double along = target + shift;
            if (along < 10 || along > length - 10) continue;
            const Point p = AtLength(chain, along);
            const TextExtent e = metrics.Measure(text, 12, false);
            // The baseline is lowered so that the text's middle sits on the line: ascent 9 and
            // descent 3 shift it by 3, and the box reaches 6 up and 6 down.
            Label label = MakeLabel(metrics, text, {p.x, p.y + (e.ascent - e.descent) / 2},
                                    Align::Centre, 12, false, kInk, true);
            Box padded{label.box.left - 2, label.box.top - 1, label.box.right + 2,
                       label.box.bottom + 1};
            if (!padded.Inside(inner)) continue;
            bool clear = true;
            for (const Box& other : placed) clear = clear && !padded.Overlaps(other, 4);
            if (!clear) continue;
            label.box = padded;
            placed.push_back(padded);
            contourLabels.push_back(std::move(label));
            break;
          }
        }
      }
      // The chain is moved away here, so labelling, which measures it, has to come first.
      scene.lines.push_back({LineKind::Contour, level, contourStroke, std::move(chain), true});
    }
  }

  // The diagonal: saturated states, wet bulb = dry bulb.
  scene.lines.push_back(
      {LineKind::Saturation, 100, {kInk, 1.6, {}}, {Map(0, 0), Map(kTop, kTop)}, true});
  const Stroke frameStroke{kInk, 1.2, {}};
  // The first corner is repeated to close the outline.
  scene.lines.push_back({LineKind::Frame, 0, frameStroke,
                         {{kPlot.left, kPlot.top}, {kPlot.right, kPlot.top},
                          {kPlot.right, kPlot.bottom}, {kPlot.left, kPlot.bottom},
                          {kPlot.left, kPlot.top}},
                         false});
  for (int t = 0; t <= 60; t += 10) {
    const Point x = Map(t, 0), y = Map(0, t);
    scene.lines.push_back({LineKind::Tick, 0, frameStroke, {x, {x.x, x.y + 6}}, false});
    scene.lines.push_back({LineKind::Tick, 0, frameStroke, {y, {y.x - 6, y.y}}, false});
    scene.labels.push_back(MakeLabel(metrics, FormatNum(static_cast<double>(t), "0"),
                                     {x.x, x.y + 22}, Align::Centre, 13, false, kInk, false));
    scene.labels.push_back(MakeLabel(metrics, FormatNum(static_cast<double>(t), "0"),
                                     {y.x - 10, y.y + 5}, Align::Right, 13, false, kInk, false));
  }
  scene.labels.push_back(MakeLabel(metrics, "Dry bulb, \u00b0C",
                                   {(kPlot.left + kPlot.right) / 2, kPlot.bottom + 46},
                                   Align::Centre, 14, false, kInk, false));
  {
    const TextExtent e = metrics.Measure("Wet bulb, \u00b0C", 14, false);
    const Point anchor{kPlot.left - 44, (kPlot.top + kPlot.bottom) / 2};
    // The box is built by hand because this text runs upwards: its width extends along y and its
    // ascent to the left, which MakeLabel does not provide for.
    Label label{"Wet bulb, \u00b0C", anchor, Align::Centre, 14, false, kInk,
                {anchor.x - e.ascent, anchor.y - e.width / 2, anchor.x + e.descent,
                 anchor.y + e.width / 2},
                false, true};
    scene.labels.push_back(std::move(label));
  }
  {
    // A spot above the diagonal, where the shading stays blank.
    const Point p = Map(15, 47);
    scene.labels.push_back(MakeLabel(metrics, "no state: wet bulb above dry bulb", p,
                                     Align::Centre, 13, false, {0.45, 0.45, 0.45}, false));
    const Point s = Map(31, 36);
    scene.labels.push_back(MakeLabel(metrics, "saturated", s, Align::Centre, 13, false, kInk,
                                     false));
  }
  scene.labels.push_back(MakeLabel(metrics, settings.title, {kPlot.left, 34}, Align::Left, 19,
                                   true, kInk, false));
  scene.labels.push_back(MakeLabel(metrics, settings.subtitle, {kPlot.left, 60}, Align::Left,
                                   13, false, {0.3, 0.3, 0.3}, false));

  // The legend: one swatch per band, the highest on top, then "no figure".
  const double legendLeft = kPlot.right + 40;
  double y = kPlot.top + 8;
  scene.labels.push_back(MakeLabel(metrics, "Difference, " + settings.unit, {legendLeft, y + 6},
                                   Align::Left, 14, true, kInk, false));
  y += 24;
  const Stroke swatchStroke{{0.4, 0.4, 0.4}, 0.6, {}};
  // Each call draws at the current y and moves it down by 24, so the order of the calls is the
  // order on the chart.
  auto swatch = [&](const Colour& fill, const std::string& text) {
    scene.panels.push_back({{legendLeft, y, legendLeft + 28, y + 18}, fill, swatchStroke});
    scene.labels.push_back(MakeLabel(metrics, text, {legendLeft + 38, y + 14}, Align::Left, 13,
                                     false, kInk, false));
    y += 24;
  };
  // There is one band more than there are levels, so six levels give seven swatches. Testing
  // before the decrement lets the unsigned counter reach band 0 and stop.
  for (std::size_t band = levels.size() + 1; band-- > 0;) {
    std::string text;
    if (band == levels.size()) {
      text = LevelText(levels.back()) + " and above";
    } else if (band == 0) {
      text = "below " + LevelText(levels.front());
    } else {
      // The lower edge belongs to the band and the upper one to the next, as BandOf decides.
      text = LevelText(levels[band - 1]) + " to " + LevelText(levels[band]);
    }
    // The same function colours the shading, so a swatch cannot differ from the map.
    swatch(BandColour(levels, band), text);
  }
  y += 10;
  swatch(kNoFigure, "no figure to compare");
  scene.labels.insert(scene.labels.end(), std::make_move_iterator(contourLabels.begin()),
                      std::make_move_iterator(contourLabels.end()));
  return scene;
}

}  // namespace aerimon::chart
