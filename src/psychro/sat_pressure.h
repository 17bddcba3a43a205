// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace aerimon::psychro {

// Common logarithm formed as ln x / ln 10 (not std::log10, whose last bit
// can differ). Only defined for x > 0.
double Log10(double x);

// Saturation vapour pressure of water over a plane water surface, kPa, from
// the absolute temperature in kelvin:
//   log10 p = 30.59051 - 8.2 log10 T + 0.0024804 T - 3142.31 / T
// Every step is a double operation; callers round to their own precision.
double SatPressure(double kelvin);

}  // namespace aerimon::psychro
