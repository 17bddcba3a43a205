// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>

#include "psychro/shared_memo.h"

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
inline float BarKelvin(std::int16_t position) {
  // Every 16-bit position gives a kelvin value well inside the float range.
  return static_cast<float>(position / 10.0 + 273.15);
}

// SatPressure(BarKelvin(position)), the very same bits. The bars' range is
// computed once, on first use and shared by every thread; other positions
// are computed each time.
inline double SatPressureAtBar(std::int16_t position);

// SatPressure(td + 273.15) for a dew-point candidate td in degrees Celsius,
// the very same bits. The candidates the dew-point search visits lie on a
// fixed lattice of multiples of 5 / 4^n, whatever the pressure; each value
// on the lattice near the scale's range is computed once and then shared
// by every thread.
inline double SatPressureAtDewCandidate(double td);

namespace detail {
// The lattice remembered: td = n * 5 / 4^5, for n * 5 / 4^5 between -160
// and +160 degrees Celsius. Every candidate of a search that has made at
// most five crossings is on it, and a search rarely needs more.
inline constexpr double kDewLatticeScale = 1024;               // 4^5
inline constexpr std::int64_t kDewSlotsBelowZero = 32768;      // down to -160
extern SharedMemo<2 * kDewSlotsBelowZero> dewCandidateValues;  // and up to +160
}  // namespace detail

// Whether the lattice point n (td = n * 5 / 4^5 degrees Celsius) is one of
// the remembered ones.
namespace detail {
inline constexpr int kBarPositions = 601;  // 0.0 to 60.0 degrees Celsius
extern SharedMemo<kBarPositions> barValues;
}  // namespace detail

inline double SatPressureAtBar(std::int16_t position) {
  if (position >= 0 && position < detail::kBarPositions) {
    return detail::barValues.Get(static_cast<std::size_t>(position),
                                 [position] { return SatPressure(BarKelvin(position)); });
  }
  return SatPressure(BarKelvin(position));
}

inline bool IsRememberedDewLatticePoint(std::int64_t n) {
  return n > -detail::kDewSlotsBelowZero && n < detail::kDewSlotsBelowZero;
}

// The same for the lattice point n, that is td = n * 5 / 4^5 degrees
// Celsius (exact in a double for any n a search reaches).
inline double SatPressureOnDewLattice(std::int64_t n) {
  const double td = static_cast<double>(n) * (5.0 / detail::kDewLatticeScale);
  if (IsRememberedDewLatticePoint(n)) {
    return detail::dewCandidateValues.Get(static_cast<std::size_t>(n + detail::kDewSlotsBelowZero),
                                          [td] { return SatPressure(td + 273.15); });
  }
  return SatPressure(td + 273.15);
}

inline double SatPressureAtDewCandidate(double td) {
  // td * 4^5 is exact (a power of two); on the lattice it is an integer
  // multiple of 5.
  const double scaled = td * detail::kDewLatticeScale;
  if (scaled > -5.0 * detail::kDewSlotsBelowZero && scaled < 5.0 * detail::kDewSlotsBelowZero) {
    const auto n = static_cast<std::int64_t>(scaled);
    if (static_cast<double>(n) == scaled && n % 5 == 0) return SatPressureOnDewLattice(n / 5);
  }
  return SatPressure(td + 273.15);
}

}  // namespace aerimon::psychro
