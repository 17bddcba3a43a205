// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/zone_outline.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ashrae/ashrae2017.h"

namespace aerimon::chart {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kChartDryLow = 0, kChartDryHigh = 60;  // deg C
// The edges are followed in steps of this many degrees: well under a
// pixel's width on any chart.
constexpr double kStep = 0.05;

// The moisture content of moist air whose vapour has the pressure pw (kPa),
// at the total pressure p (eq 22); infinite where the vapour would be all
// of it.
double MoistureOfVapour(double pw, double pressure) {
  if (!(pressure > pw)) return kInfinity;
  return ashrae2017::kMolarMassRatio * pw / (pressure - pw);
}

// Where f, of opposite signs at a and b, changes sign, to far below a pixel.
double Crossing(double a, double b, const std::function<double(double)>& f) {
  const bool negativeAtA = f(a) < 0;
  for (int i = 0; i < 50; ++i) {
    const double m = (a + b) / 2;
    if ((f(m) < 0) == negativeAtA) {
      a = m;
    } else {
      b = m;
    }
  }
  return (a + b) / 2;
}

}  // namespace

std::vector<ZonePoint> ZoneOutline(const ZoneLimits& zone, double pressure, double moistureTop) {
  const double from = std::max(zone.dryLow, kChartDryLow);
  const double to = std::min(zone.dryHigh, kChartDryHigh);
  if (!(from <= to) || !(pressure > 0) || !(moistureTop > 0)) return {};

  auto atHumidity = [pressure](double dryC, double rh) {
    return MoistureOfVapour(rh / 100 * ashrae2017::SatPressure(dryC), pressure);
  };
  const bool rhLow = std::isfinite(zone.rhLow), dewLow = std::isfinite(zone.dewLow);
  const bool dewHigh = std::isfinite(zone.dewHigh);
  // No state is wetter than saturation.
  const double rhHigh = std::min(zone.rhHigh, 100.0);
  const double dewLowLevel =
      dewLow ? MoistureOfVapour(ashrae2017::SatPressure(zone.dewLow), pressure) : 0;
  const double dewHighLevel =
      dewHigh ? MoistureOfVapour(ashrae2017::SatPressure(zone.dewHigh), pressure) : kInfinity;
  auto lowRh = [&](double t) { return rhLow ? atHumidity(t, zone.rhLow) : 0.0; };
  auto highRh = [&](double t) { return atHumidity(t, rhHigh); };
  auto lower = [&](double t) { return std::max({0.0, lowRh(t), dewLowLevel}); };
  auto upper = [&](double t) { return std::min({moistureTop, highRh(t), dewHighLevel}); };

  // The dry bulbs to follow the edges at: steps, the ends, and where an
  // edge turns from one limit to another.
  std::vector<double> dries{from, to};
  for (double t = std::ceil(from / kStep) * kStep; t < to; t += kStep) dries.push_back(t);
  auto addTurn = [&](const std::function<double(double)>& f) {
    if (std::isfinite(f(from)) && std::isfinite(f(to)) && (f(from) < 0) != (f(to) < 0)) {
      dries.push_back(Crossing(from, to, f));
    }
  };
  if (rhLow && dewLow) addTurn([&](double t) { return lowRh(t) - dewLowLevel; });
  if (dewHigh) addTurn([&](double t) { return highRh(t) - dewHighLevel; });
  addTurn([&](double t) { return highRh(t) - moistureTop; });
  std::sort(dries.begin(), dries.end());

  // The part where the zone has room: one stretch of dry bulbs, since both
  // edges rise (or stay level) with the dry bulb. Its ends, where they are
  // not the dry-bulb limits, lie where the edges meet.
  auto room = [&](double t) { return upper(t) - lower(t); };
  const auto first = std::find_if(dries.begin(), dries.end(), [&](double t) { return room(t) >= 0; });
  if (first == dries.end()) return {};
  const auto last = std::find_if(dries.rbegin(), dries.rend(), [&](double t) { return room(t) >= 0; });
  std::vector<double> stretch(first, last.base());
  if (first != dries.begin()) stretch.insert(stretch.begin(), Crossing(*(first - 1), *first, room));
  if (last != dries.rbegin()) stretch.push_back(Crossing(*last, *(last - 1), room));

  std::vector<ZonePoint> outline;
  outline.reserve(2 * stretch.size());
  for (double t : stretch) outline.push_back({t, lower(t)});
  for (auto t = stretch.rbegin(); t != stretch.rend(); ++t) {
    outline.push_back({*t, std::max(upper(*t), lower(*t))});
  }
  return outline;
}

}  // namespace aerimon::chart
