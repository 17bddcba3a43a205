// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

namespace aerimon::psychro {

// Common logarithm formed as ln x / ln 10 (not std::log10, whose last bit
// can differ). Only defined for x > 0.
double Log10(double x);

// Saturation vapour pressure of water over a plane water surface, kPa, from
// the absolute temperature T (K), by the calculator's vapour-pressure
// equation, of the Kirchhoff form log10 p = A - B log10 T + C T - D / T:
//   log10 p = 30.59051 - 8.2 log10 T + 0.0024804 T - 3142.31 / T
// It gives 0.6103 kPa at 273.15 K, 2.3355 at 293.15, 19.911 at 333.15 and
// 101.30 at 373.15. Every step is a double operation; callers round to the
// precision they store in.
double SatPressure(double kelvin);

// A temperature as the formulas take it, read once.
struct Temperature {
  double celsius;               // deg C
  std::optional<float> kelvin;  // celsius + 273.15 in single precision, as the
                                // calculations store it; none beyond the float range
  int barPosition;              // the temperature bar's position whose value it is, or -1
  double satPressure;           // kPa: SatPressure(*kelvin), the very same bits; with kelvin only
};

// Any temperature (deg C). On a bar position of the temperature bar, the
// saturation pressure comes from a table, computed once per position.
Temperature ReadTemperature(double celsius);

// The temperature a bar position stands for: ReadTemperature(position / 10),
// without looking for the position.
Temperature TemperatureAtBar(std::int16_t position);

}  // namespace aerimon::psychro
