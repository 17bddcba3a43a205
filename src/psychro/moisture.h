// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "psychro/sat_pressure.h"

namespace aerimon::psychro {

// Moisture content (kg of water vapour per kg of dry air) and absolute
// humidity (g of water vapour per m3 of moist air), as stored in single
// precision.
struct Moisture {
  std::optional<float> content;   // g, kg/kg of dry air
  std::optional<float> absolute;  // a, g/m3; only with every store in range
  friend bool operator==(const Moisture&, const Moisture&) = default;
};

// The moisture of air at a dry-bulb temperature (deg C), a barometric
// pressure (kPa) and a relative humidity (%, as the calculator shows it:
// ShownRelativeHumidity):
//   gs = 0.624 ps / (P - 0.9 ps)        at saturation, ps = SatPressure(T)
//   g  = RH gs / 100
//   v  = (0.461 g + 0.287) T / P        specific volume, m3/kg
//   a  = 1000 g / v
// with T the dry bulb in kelvin (single precision), 0.287 and 0.461 kJ/(kg K)
// the gas constants of dry air and of water vapour. 0.624 (not the
// textbook 0.622) and 0.9 ps in the denominator are the calculator's
// calibration. T, gs, g, v and a are single stores. No content where P is at
// or below 0.9 ps (a pressure of 0 or below included: no air holds that much
// vapour) or a store leaves its range; no absolute humidity without a
// content or where v is 0.
//
// The temperature is read as a temperature bar holds it: a value on the
// tenths is that bar position's, with its saturation pressure from a
// table; a value off the tenths is taken as it is, by the same formula.
Moisture MoistureOfAir(double dryC, double pressure /* kPa */,
                       double shownRelativeHumidity /* % */);
// The same for a dry bulb read once.
Moisture MoistureOfAir(const Temperature& dry, double pressure /* kPa */,
                       double shownRelativeHumidity /* % */);
// Bar positions are not temperatures: BarValue(position) is.
Moisture MoistureOfAir(std::int16_t, double, double) = delete;

// The moisture content at saturation (kg/kg of dry air): gs above, as
// MoistureOfAir stores g at a relative humidity of 100.
std::optional<float> SaturationMoistureContent(double dryC, double pressure /* kPa */);

// The vapour pressure (kPa) of air with a moisture content g (kg/kg of dry
// air) at a barometric pressure P (kPa), as the dew point takes it:
//   pv = P g / (1.004 g + 0.624)
// 1.004 rather than 1 is the calculator's calibration of the mixing ratio.
double VapourPressureForDewPoint(double pressure /* kPa */, float moistureContent /* kg/kg */);

// The dew-point search over SatPressure: from 0 deg C, steps of 5 K that
// shrink fourfold and turn at every crossing of the vapour pressure, until
// the ratio of the saturation pressure to it at a crossing lies strictly
// within 0.99 and 1.01. Nothing is interpolated: the dew point is the last
// candidate evaluated, on the lattice of multiples of 5 / 4^n K.
struct DewPointSearch {
  bool found;       // false: pv not positive and finite, or no convergence
  double td;        // deg C, the last candidate evaluated
  int evaluations;  // SatPressure evaluations made
};

// The search gives up after this many evaluations; no real state needs more
// than a few hundred. Its steps are at most 5 K, so a dew point found lies
// within 50,000 degrees of 0.
inline constexpr int kMaxDewPointEvaluations = 10000;

DewPointSearch FindDewPoint(double vapourPressure /* kPa */);

// The dew point (deg C) of air with a moisture content g (kg/kg of dry air)
// at a barometric pressure (kPa): the search for VapourPressureForDewPoint.
// None without vapour (g at or below 0) or where the search fails.
std::optional<double> DewPoint(float moistureContent /* kg/kg */, double pressure /* kPa */);

}  // namespace aerimon::psychro
