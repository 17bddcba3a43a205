// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The states to put on a chart, kept in bounded memory however many there
// are: every state is counted into a grid of cells (one per 0.1 deg C of dry
// bulb, kMoistureCells over the moisture axis), and the first kMaxMarkers
// are also kept one by one. A chart draws markers while there are at most
// kMaxMarkers states and the cells' density above that.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/scene.h"

namespace aerimon::chart {

struct ChartSettings {
  Style style = Style::Psychrometric;
  double pressure = 101.325;   // kPa; the chart's lines are drawn for it
  double maxMoisture = 0.030;  // kg/kg, the top of the moisture axis at most
};

// The chart's range of moisture content: 0 to the saturation content at
// 60 deg C, or to settings.maxMoisture where that is lower.
double MoistureTop(const ChartSettings& settings);

// Why a setting cannot give a chart; none when it can.
std::optional<std::string_view> SettingsProblem(const ChartSettings& settings);

struct StatePoint {
  double dryC;
  double moisture;     // kg/kg
  bool atChartPressure;
};

class ChartStates {
 public:
  static constexpr std::size_t kMaxMarkers = 5000;
  static constexpr int kDryCells = 601;  // 0.0 to 60.0 deg C, one per tenth
  static constexpr int kMoistureCells = 300;

  explicit ChartStates(double moistureTop);

  // A state with a moisture result: its dry bulb and moisture content, and
  // whether it was computed at the chart's pressure.
  void Add(double dryC, double moisture, bool atChartPressure);
  // A state for which the calculator has no moisture value.
  void AddWithoutMoisture() { ++withoutMoisture_; }

  double moistureTop() const { return top_; }
  std::uint64_t drawn() const { return drawn_; }  // inside the chart's range
  std::uint64_t withoutMoisture() const { return withoutMoisture_; }
  std::uint64_t outside() const { return outside_; }  // beyond the chart's range
  std::uint64_t atOtherPressure() const { return otherPressure_; }
  bool useMarkers() const { return drawn_ <= kMaxMarkers; }
  const std::vector<StatePoint>& markers() const { return markers_; }
  // Count of the cell (dry index, moisture index from 0 at the bottom).
  std::uint32_t Cell(int dry, int moisture) const {
    return cells_[static_cast<std::size_t>(moisture) * kDryCells + dry];
  }
  std::uint32_t maxCell() const { return maxCell_; }
  // The dry bulb and moisture range of a cell's index.
  static double CellDryC(int dry) { return dry / 10.0; }
  double CellMoistureHeight() const { return top_ / kMoistureCells; }

 private:
  double top_;
  std::uint64_t drawn_ = 0, withoutMoisture_ = 0, outside_ = 0, otherPressure_ = 0;
  std::vector<StatePoint> markers_;
  std::vector<std::uint32_t> cells_;
  std::uint32_t maxCell_ = 0;
};

}  // namespace aerimon::chart
