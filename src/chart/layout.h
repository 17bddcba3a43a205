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

// Moist air as a chart places it, each figure as the calculator gives it.
struct AirPoint {
  double dryC;
  double moisture;  // kg/kg of dry air
  double enthalpy;  // kJ/kg of dry air; only the h-x diagram uses it
};

// The h-x diagram's ordinate, h - r0 x with r0 = 2501 kJ/kg (the heat of
// evaporating water at 0 deg C): the isenthalps become parallel oblique
// lines and the isotherms of unsaturated air run nearly level.
inline constexpr double kEvaporationHeatAtZero = 2501;
inline double MollierOrdinate(const AirPoint& p) {
  return p.enthalpy - kEvaporationHeatAtZero * p.moisture;
}

// The values a chart's two axes carry at a point: dry bulb across and
// moisture content up (Psychrometric), or moisture content across and the
// ordinate h - r0 x up (Mollier).
struct AxisValues {
  double across, up;
};

// Data coordinates to pixels and back.
class ChartAxes {
 public:
  // Dry bulbs 0 to 60 deg C, moisture contents 0 to moistureTop, and for
  // the h-x diagram the ordinates from ordinateBottom to ordinateTop.
  ChartAxes(Style style, Box plot, double moistureTop, double ordinateBottom = 0,
            double ordinateTop = 1)
      : style_(style), plot_(plot), top_(moistureTop), bottom_(ordinateBottom),
        ordinateTop_(ordinateTop) {}
  // The axes of a chart of these settings: the h-x diagram's ordinates run
  // from dry air at 0 deg C to the 60 deg C isotherm at the top moisture
  // content, by the calculator's enthalpy.
  static ChartAxes For(const ChartSettings& settings, Box plot, double moistureTop);

  AxisValues Values(const AirPoint& p) const;
  Point Map(const AirPoint& p) const { return MapValues(Values(p)); }
  Point MapValues(AxisValues v) const;
  AxisValues Unmap(Point p) const;

  Style style() const { return style_; }
  const Box& plot() const { return plot_; }
  double moistureTop() const { return top_; }
  double ordinateBottom() const { return bottom_; }
  double ordinateTop() const { return ordinateTop_; }

 private:
  Style style_;
  Box plot_;
  double top_;
  double bottom_, ordinateTop_;
};

// The plot area of a chart of the given style.
Box PlotArea(Style style);

Scene LayOutChart(const ChartSettings& settings, const ChartStates& states,
                  const TextMetrics& metrics);

}  // namespace aerimon::chart
