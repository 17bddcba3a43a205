// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace aerimon::psychro {

// Common logarithm formed as ln x / ln 10 (not std::log10, whose last bit
// can differ). Only defined for x > 0.
double Log10(double x);

// Saturation vapour pressure of water over a plane water surface, kPa, from
// the absolute temperature in kelvin:
//   log10 p = 30.59051 - 8.2 log10 T + 0.0024804 T - 3142.31 / T
// Every step is a double operation; callers round to their own precision.
double SatPressure(double kelvin);

// The kelvin value of a temperature bar position (tenths of a degree
// Celsius) as the calculations store it: position / 10 + 273.15 in single
// precision.
float BarKelvin(std::int16_t position);

// SatPressure(BarKelvin(position)), the very same bits. The bars' range is
// computed once, on first use and shared by every thread; other positions
// are computed each time.
double SatPressureAtBar(std::int16_t position);

// SatPressure(td + 273.15) for a dew-point candidate td in degrees Celsius,
// the very same bits. The candidates the dew-point search visits lie on a
// fixed lattice of multiples of 5 / 4^n, whatever the pressure; each value
// on the lattice near the scale's range is computed once and then shared
// by every thread.
double SatPressureAtDewCandidate(double td);

}  // namespace aerimon::psychro
