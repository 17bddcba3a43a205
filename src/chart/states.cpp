// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/states.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "chart/engine_adapter.h"
#include "common/format_num.h"
#include "common/number_to_text.h"

namespace aerimon::chart {

double MoistureTop(const ChartSettings& settings) {
  const auto atSixty = SaturationMoisture(60.0, settings.pressure);
  if (atSixty && *atSixty > 0 && *atSixty < settings.maxMoisture) return *atSixty;
  return settings.maxMoisture;
}

namespace {

// Whether the saturation curve starts below the top of the moisture axis:
// false while the pressure holds no saturation at 0 deg C or too much.
bool CurveEntersChart(double pressure, double maxMoisture) {
  const auto atZero = SaturationMoisture(0.0, pressure);
  ChartSettings settings;
  settings.pressure = pressure;
  settings.maxMoisture = maxMoisture;
  return atZero && *atZero < MoistureTop(settings);
}

// Whether the saturation content at 0 deg C keeps a single's full precision.
bool CurveKeepsItsDigits(double pressure) {
  const auto atZero = SaturationMoisture(0.0, pressure);
  return !atZero || *atZero >= static_cast<double>(FLT_MIN);
}

// The least positive double for which `holds` is true, for a `holds` that
// is false up to some pressure and true from it on. Positive doubles are
// ordered as their bit patterns, so this is a bisection over those.
// (memcpy: the WebAssembly build's library has no std::bit_cast.)
double FirstWhere(double from, double to, const std::function<bool(double)>& holds) {
  auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  auto value = [](std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
  };
  std::uint64_t low = bits(from), high = bits(to);  // holds(low) false, holds(high) true
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    (holds(value(middle)) ? high : low) = middle;
  }
  return value(high);
}

// A limit written with four significant digits, rounded into the range so
// that the pressure written is itself accepted.
std::string Inward(double limit, bool upwards, const std::function<bool(double)>& accepted) {
  const int exponent = static_cast<int>(std::floor(std::log10(limit))) - 3;
  auto value = [exponent](double mantissa) {
    // The double nearest mantissa x 10^exponent, by the text that says it.
    return std::strtod((FormatNum(mantissa, "0") + "e" + std::to_string(exponent)).c_str(),
                       nullptr);
  };
  double mantissa = limit / std::pow(10.0, exponent);
  mantissa = upwards ? std::ceil(mantissa) : std::floor(mantissa);
  for (int tries = 0; tries < 10 && !accepted(value(mantissa)); ++tries) {
    mantissa += upwards ? 1 : -1;
  }
  return NumberToText(value(mantissa));
}

}  // namespace

std::optional<PressureRange> ChartPressureRange(double maxMoisture) {
  const double lowest = FirstWhere(0.0, DBL_MAX, [maxMoisture](double p) {
    return CurveEntersChart(p, maxMoisture);
  });
  const double beyond = FirstWhere(0.0, DBL_MAX, [](double p) { return !CurveKeepsItsDigits(p); });
  const double highest = std::nextafter(beyond, 0.0);
  if (!(lowest <= highest)) return std::nullopt;
  return PressureRange{lowest, highest};
}

std::optional<std::string> SettingsProblem(const ChartSettings& settings) {
  if (!std::isfinite(settings.pressure) || !(settings.pressure > 0)) {
    return "the chart's pressure must be a number above 0 kPa";
  }
  if (!std::isfinite(settings.maxMoisture) || !(settings.maxMoisture > 0)) {
    return "the chart's maximum moisture content must be a number above 0 kg/kg";
  }
  const double pressure = settings.pressure, top = settings.maxMoisture;
  if (CurveEntersChart(pressure, top) && CurveKeepsItsDigits(pressure)) return std::nullopt;
  std::string problem = "no saturation curve crosses the chart at " + NumberToText(pressure) +
                        " kPa with its moisture axis up to " + NumberToText(top) + " kg/kg";
  const std::optional<PressureRange> range = ChartPressureRange(top);
  if (!range) return problem + ", at any pressure";
  auto accepted = [top](double p) { return CurveEntersChart(p, top) && CurveKeepsItsDigits(p); };
  return problem + ": the chart's pressure must be from " +
         Inward(range->lowest, true, accepted) + " to " + Inward(range->highest, false, accepted) +
         " kPa";
}

ChartStates::ChartStates(double moistureTop)
    : top_(moistureTop), cells_(static_cast<std::size_t>(kDryCells) * kMoistureCells, 0) {
  markers_.reserve(64);
}

void ChartStates::Add(double dryC, double moisture, double enthalpy, bool atChartPressure) {
  if (!(dryC >= 0 && dryC <= 60 && moisture >= 0 && moisture <= top_)) {
    ++outside_;
    return;
  }
  ++drawn_;
  if (markers_.size() < kMaxMarkers) {
    markers_.push_back({dryC, moisture, enthalpy, atChartPressure});
  }
  if (!atChartPressure) {
    ++otherPressure_;
    return;
  }
  const int dry = static_cast<int>(std::clamp(DryCell(dryC), 0L, long{kDryCells - 1}));
  const int wet =
      static_cast<int>(std::clamp(MoistureCell(moisture), 0L, long{kMoistureCells - 1}));
  std::uint32_t& cell = cells_[static_cast<std::size_t>(wet) * kDryCells + dry];
  if (cell < std::numeric_limits<std::uint32_t>::max()) ++cell;
  maxCell_ = std::max(maxCell_, cell);
}

}  // namespace aerimon::chart
