// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays out a chart: its axes, the curves of the calculator's own formulas at
// the chart's pressure, their labels (placed so that none overlaps another),
// the legend, the states and the footnote.
#include "chart/scene.h"
#include "chart/states.h"

namespace aerimon::chart {

inline constexpr double kChartWidth = 1200;  // px (points in a PDF)
inline constexpr double kChartHeight = 820;

// Data coordinates to pixels and back: dry bulb 0 to 60 deg C and moisture
// content 0 to the top, across and up (Psychrometric) or up and across
// (Mollier).
class ChartAxes {
 public:
  ChartAxes(Style style, Box plot, double moistureTop)
      : style_(style), plot_(plot), top_(moistureTop) {}
  Point Map(double dryC, double moisture) const;
  // The dry bulb and moisture content at a pixel.
  void Unmap(Point p, double* dryC, double* moisture) const;
  Style style() const { return style_; }
  const Box& plot() const { return plot_; }
  double moistureTop() const { return top_; }

 private:
  Style style_;
  Box plot_;
  double top_;
};

// The plot area of a chart of the given style.
Box PlotArea(Style style);

Scene LayOutChart(const ChartSettings& settings, const ChartStates& states,
                  const TextMetrics& metrics);

}  // namespace aerimon::chart
