// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/placer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace aerimon::chart {

// Measures and positions text labels, tests them against space already claimed, and supplies
// polyline geometry. Make and Centred turn text into a Label whose box comes from the text
// metrics. PlaceFirst runs candidates through Free and records the first that fits with Take, so
// order decides who wins: boxes and avoided points count only for labels tried afterwards. The
// functions after it hold no state and work on plain points.
Label Placer::Make(std::string text, Point anchor, Align align, double size, bool bold,
                   Colour colour, bool knockout) const {
  // Measured before the text is moved into the label below.
  const TextExtent e = metrics_.Measure(text, size, bold);
  double left = anchor.x;
  if (align == Align::Centre) left -= e.width / 2;
  if (align == Align::Right) left -= e.width;
  return Label{std::move(text), anchor, align, size, bold, colour,
               Box{left - 1, anchor.y - e.ascent - 1, left + e.width + 1, anchor.y + e.descent + 1},
               knockout};
}

Label Placer::Centred(std::string text, Point centre, double size, Colour colour,
                      bool knockout) const {
  const TextExtent e = metrics_.Measure(text, size, false);
  // With y growing downwards, ascent 9, descent 3 and a centre at 50 give baseline 53, so the text
  // spans 44 to 56.
  const double baseline = centre.y + (e.ascent - e.descent) / 2;
  return Make(std::move(text), {centre.x, baseline}, Align::Centre, size, false, colour, knockout);
}

bool Placer::Free(const Box& box, const Box& within) const {
  if (!box.Inside(within)) return false;
  for (const Box& other : taken_) {
    if (box.Overlaps(other, kLabelGap)) return false;
  }
  for (const Point& p : avoid_) {
    if (p.x > box.left - 1 && p.x < box.right + 1 && p.y > box.top - 1 && p.y < box.bottom + 1)
      return false;
  }
  return true;
}

bool Placer::PlaceFirst(const std::vector<Label>& candidates, const Box& within,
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

// Each segment is kept between the fractions t0 and t1 of its length. From x = -10 to 30 in a box
// 0 to 20 wide, the left edge raises t0 to 0.25 and the right lowers t1 to 0.75.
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
        // A segment parallel to this edge never crosses it, so only its side matters.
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
    // Consecutive segments share a point, so a start is added only when a new piece begins.
    if (current.empty()) current.push_back(from);
    current.push_back(to);
    if (t1 < 1) flush();
  }
  flush();
  return pieces;
}

std::vector<Point> PointsFromEnd(const std::vector<Point>& points,
                                 const std::vector<double>& distances) {
  std::vector<Point> found;
  if (points.size() < 2) return found;
  for (double want : distances) {
    double walked = 0;
    for (std::size_t i = points.size() - 1; i > 0; --i) {
      const Point a = points[i], b = points[i - 1];
      const double step = std::hypot(b.x - a.x, b.y - a.y);
      // Skipping zero steps avoids dividing by zero at repeated points; a distance beyond the
      // line's length adds no point, so the result can be shorter than the request.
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

std::vector<Point> PointsFromStart(std::vector<Point> points, const std::vector<double>& distances) {
  std::reverse(points.begin(), points.end());
  return PointsFromEnd(points, distances);
}

std::vector<double> Spaced(double first, double step, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(first + i * step);
  return values;
}

}  // namespace aerimon::chart
