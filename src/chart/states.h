// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The states to put on a chart, kept in bounded memory however many there
// are: every state computed at the chart's pressure is counted into a grid
// of cells (0.5 deg C of dry bulb, five of the calculator's tenths, by a
// sixtieth of the moisture axis), and the first kMaxMarkers states are also
// kept one by one. A chart draws markers while there are at most
// kMaxMarkers states and the cells' density above that. States computed at
// another pressure lie at their own moisture content, off the chart's lines,
// so they are drawn only as markers of their own kind, never shaded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/scene.h"
#include "chart/zone_outline.h"
#include "psychro/bars.h"

namespace aerimon::chart {

struct ChartSettings {
  Style style = Style::Psychrometric;
  double pressure = 101.325;   // kPa; the chart's lines are drawn for it
  double maxMoisture = 0.030;  // kg/kg, the top of the moisture axis at most
  // Also the ASHRAE 2017 handbook's saturation and 50 % lines, dashed.
  bool reference = false;
  // What the chart's states are of (a weather file's station), written
  // before its title; none: the title alone.
  std::string subject{};
  // Envelopes of states, each outlined and lightly shaded under the curves
  // and labelled (chart/zone_outline.h).
  std::vector<ZoneLimits> zones{};
  // Lines of the footnote that only the run can give (what it did not
  // draw, how it placed its states), before the lines' own.
  std::vector<std::string> notes{};
};

// The chart's range of moisture content: 0 to the saturation content at
// 60 deg C, or to settings.maxMoisture where that is lower.
double MoistureTop(const ChartSettings& settings);

// The pressures, kPa, at which the saturation curve crosses a chart whose
// moisture axis goes up to maxMoisture at most: from where the curve's start
// at 0 deg C comes below the axis's top, to the last pressure at which the
// saturation content at 0 deg C (the least on the curve) is still a normal
// single-precision value. Above that the curve's stores lose their digits
// and then give 0, and the chart would have no lines. None when no pressure
// gives a curve on the chart (a maximum moisture content below that least
// content).
struct PressureRange {
  double lowest, highest;
};
std::optional<PressureRange> ChartPressureRange(double maxMoisture);

// Why a setting cannot give a chart; none when it can.
std::optional<std::string> SettingsProblem(const ChartSettings& settings);

struct StatePoint {
  double dryC;
  double moisture;     // kg/kg
  double enthalpy;     // kJ/kg
  bool atChartPressure;
};

class ChartStates {
 public:
  static constexpr std::size_t kMaxMarkers = 5000;
  // Dry-bulb cells are centred on 0.0, 0.5, ... 60.0 deg C, each holding five
  // of the tenths the calculator's states lie on, so none gets more tenths
  // than another.
  static constexpr int kDryCellTenths = 5;
  static constexpr int kDryCells = psychro::kTemperatureBar.maximum / kDryCellTenths + 1;
  static constexpr int kMoistureCells = 60;

  explicit ChartStates(double moistureTop);

  // A state with a moisture result: its dry bulb, moisture content and
  // enthalpy, and whether it was computed at the chart's pressure.
  void Add(double dryC, double moisture, double enthalpy, bool atChartPressure);
  // A state for which the calculator has no moisture value.
  void AddWithoutMoisture() { ++withoutMoisture_; }

  double moistureTop() const { return top_; }
  std::uint64_t drawn() const { return drawn_; }  // inside the chart's range
  std::uint64_t withoutMoisture() const { return withoutMoisture_; }
  std::uint64_t outside() const { return outside_; }  // beyond the chart's range
  std::uint64_t atOtherPressure() const { return otherPressure_; }  // of those drawn
  // The states a density shades: those inside the range at the chart's
  // pressure.
  std::uint64_t shaded() const { return drawn_ - otherPressure_; }
  bool useMarkers() const { return drawn_ <= kMaxMarkers; }
  const std::vector<StatePoint>& markers() const { return markers_; }
  // Count of the cell (dry index, moisture index from 0 at the bottom).
  std::uint32_t Cell(int dry, int moisture) const {
    return cells_[static_cast<std::size_t>(moisture) * kDryCells + dry];
  }
  std::uint32_t maxCell() const { return maxCell_; }
  // The cell of a dry bulb and of a moisture content; may lie outside the
  // grid.
  static long DryCell(double dryC) { return std::lround(dryC * 10 / kDryCellTenths); }
  long MoistureCell(double moisture) const {
    return static_cast<long>(std::floor(moisture / top_ * kMoistureCells));
  }
  double CellMoistureHeight() const { return top_ / kMoistureCells; }

 private:
  double top_;
  std::uint64_t drawn_ = 0, withoutMoisture_ = 0, outside_ = 0, otherPressure_ = 0;
  std::vector<StatePoint> markers_;
  std::vector<std::uint32_t> cells_;
  std::uint32_t maxCell_ = 0;
};

}  // namespace aerimon::chart
