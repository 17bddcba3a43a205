// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>

#include "common/format_num.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {

// The psychrometer coefficient: per kelvin of wet-bulb depression.
inline constexpr double kPsychrometerCoefficient = 0.000666;

// Relative humidity (%) of air from its dry-bulb and wet-bulb temperatures
// (deg C) and the barometric pressure (kPa), by the psychrometer equation
//   pv = pw - 0.000666 (Td - Tw) P,   RH = 100 pv / ps
// with pw and ps the saturation pressures (SatPressure) at the wet and the
// dry bulb and 0.000666 the calculator's psychrometer coefficient
// (kPsychrometerCoefficient). Tw, Td, pw, pv, ps and RH are stored in single
// precision,
// as the calculator stores them. No value where a store leaves the float
// range (a pressure of the order of 1e40 kPa makes pv overflow). Neither the
// pressure nor the result is checked: a negative pressure raises pv above pw,
// and RH may come out below 0 or above 100.
//
// A temperature is read as a temperature bar holds it: a value on the tenths
// (20.0, 14.3) is that bar position's, with its saturation pressure from a
// table; a value off the tenths is taken as it is, by the same formula.
std::optional<float> RelativeHumidity(double dryC, double wetC, double pressure /* kPa */);
// The same for temperatures read once (a whole state reads each only once).
std::optional<float> RelativeHumidity(const Temperature& dry, const Temperature& wet,
                                      double pressure /* kPa */);
// Bar positions are not temperatures: BarValue(position) is.
std::optional<float> RelativeHumidity(std::int16_t, std::int16_t, double) = delete;

// The relative humidity as the later calculations take it (%): the value the
// calculator shows, read back. That is the stored value rounded to two
// decimals (from its 7 significant digits, halves away from zero), 0 where it
// is below 0, and no value without a relative humidity.
inline std::optional<double> ShownRelativeHumidity(const std::optional<float>& relativeHumidity);

namespace detail {
double ShownRelativeHumidityByText(float relativeHumidity);
}  // namespace detail

inline std::optional<double> ShownRelativeHumidity(const std::optional<float>& relativeHumidity) {
  if (!relativeHumidity) return std::nullopt;
  if (!(*relativeHumidity >= 0)) return 0.0;  // "< 0" reads as 0
  // The caption shows n hundredths; reading it back gives the integer n
  // divided by 100, one correctly rounded division, which is this division
  // wherever n is exact in a double.
  unsigned long long hundredths;
  if (ShownScaledInteger(*relativeHumidity, 2, hundredths)) {
    return static_cast<double>(hundredths) / 100.0;
  }
  return detail::ShownRelativeHumidityByText(*relativeHumidity);
}

}  // namespace aerimon::psychro
