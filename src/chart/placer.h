// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a chart's labels go: each at the first of its candidate places that
// keeps clear of every label placed before it and of the points of curves
// no label may hide; and the pixel geometry the candidates come from.
#include <string>
#include <vector>

#include "chart/scene.h"

namespace aerimon::chart {

// The clear space kept between two labels' boxes, px.
inline constexpr double kLabelGap = 3;

class Placer {
 public:
  Placer(const TextMetrics& metrics, Box bounds) : metrics_(metrics), bounds_(bounds) {}

  void Take(const Box& box) { taken_.push_back(box); }
  void Avoid(const std::vector<Point>& points) {
    avoid_.insert(avoid_.end(), points.begin(), points.end());
  }

  // A label with its box (the text's extent and a pixel around it).
  Label Make(std::string text, Point anchor, Align align, double size, bool bold, Colour colour,
             bool knockout = false) const;
  // A label with its box centred on a point.
  Label Centred(std::string text, Point centre, double size, Colour colour, bool knockout) const;

  bool Free(const Box& box, const Box& within) const;
  // Places the first candidate that is free; false when none is.
  bool PlaceFirst(const std::vector<Label>& candidates, const Box& within,
                  std::vector<Label>& labels);

  const Box& bounds() const { return bounds_; }
  const TextMetrics& metrics() const { return metrics_; }

 private:
  const TextMetrics& metrics_;
  Box bounds_;
  std::vector<Box> taken_;
  std::vector<Point> avoid_;
};

// Cuts a polyline to the pieces inside a box (segment by segment).
std::vector<std::vector<Point>> ClipToBox(const std::vector<Point>& points, const Box& box);

// Points along a polyline at the given distances from its end (measured
// back along it), or from its start.
std::vector<Point> PointsFromEnd(const std::vector<Point>& points,
                                 const std::vector<double>& distances);
std::vector<Point> PointsFromStart(std::vector<Point> points, const std::vector<double>& distances);

// count values from first, step apart.
std::vector<double> Spaced(double first, double step, int count);

}  // namespace aerimon::chart
