// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

namespace aerimon::psychro {

// The velocity (m/s) as the calculator stores it: single precision. None
// where it leaves the float range. At a velocity bar position n it is n / 10.
std::optional<float> StoredVelocity(double velocity /* m/s */);

// Velocity pressure (Pa) of air moving at v (m/s), whose density follows the
// barometric pressure P (kPa) and the dry-bulb temperature t (deg C):
//   VP = v^2 (0.6 P / 101.325) (293 / (t + 273))
// that is 0.6 v^2 at the reference state 101.325 kPa and 293 K (half the
// density of air there, 1.2 kg/m3), scaled by the ideal gas law. The offset
// is 273 here, not 273.15. Every step is a double, the density factor formed
// left to right. Still air (v = 0) has none whatever the pressure; no value
// where the result is not finite (a pressure near the double limit).
//
// Both values are read as their bars hold them: on the tenths they are a
// bar position's; off the tenths they are taken as they are, by the same
// formula.
std::optional<double> VelocityPressure(double velocity /* m/s */, double dryC,
                                       double pressure /* kPa */);
// Bar positions are not values: BarValue(position) is.
std::optional<double> VelocityPressure(std::int16_t, std::int16_t, double) = delete;

}  // namespace aerimon::psychro
