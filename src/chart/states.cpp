// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/states.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/engine_adapter.h"

namespace aerimon::chart {

double MoistureTop(const ChartSettings& settings) {
  const auto atSixty = SaturationMoisture(60.0, settings.pressure);
  if (atSixty && *atSixty > 0 && *atSixty < settings.maxMoisture) return *atSixty;
  return settings.maxMoisture;
}

std::optional<std::string_view> SettingsProblem(const ChartSettings& settings) {
  if (!std::isfinite(settings.pressure) || !(settings.pressure > 0)) {
    return "the chart's pressure must be a number above 0 kPa";
  }
  if (!SaturationMoisture(0.0, settings.pressure)) {
    return "the chart's pressure has no saturation curve (it must be above 0.55 kPa)";
  }
  if (!std::isfinite(settings.maxMoisture) || !(settings.maxMoisture > 0)) {
    return "the chart's maximum moisture content must be a number above 0 kg/kg";
  }
  return std::nullopt;
}

ChartStates::ChartStates(double moistureTop)
    : top_(moistureTop), cells_(static_cast<std::size_t>(kDryCells) * kMoistureCells, 0) {
  markers_.reserve(64);
}

void ChartStates::Add(double dryC, double moisture, bool atChartPressure) {
  if (!(dryC >= 0 && dryC <= 60 && moisture >= 0 && moisture <= top_)) {
    ++outside_;
    return;
  }
  ++drawn_;
  if (!atChartPressure) ++otherPressure_;
  if (markers_.size() < kMaxMarkers) markers_.push_back({dryC, moisture, atChartPressure});
  const int dry = static_cast<int>(std::clamp(DryCell(dryC), 0L, long{kDryCells - 1}));
  const int wet =
      static_cast<int>(std::clamp(MoistureCell(moisture), 0L, long{kMoistureCells - 1}));
  std::uint32_t& cell = cells_[static_cast<std::size_t>(wet) * kDryCells + dry];
  if (cell < std::numeric_limits<std::uint32_t>::max()) ++cell;
  maxCell_ = std::max(maxCell_, cell);
}

}  // namespace aerimon::chart
