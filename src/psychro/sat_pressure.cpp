// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/sat_pressure.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "psychro/shared_memo.h"

namespace aerimon::psychro {

double Log10(double x) {
  const double ln10 = std::log(10.0);
  return std::log(x) / ln10;
}

double SatPressure(double kelvin) {
  const double l = Log10(kelvin);
  double e = 30.59051 - l * 8.2;
  e = e + 0.0024804 * kelvin;
  e = e - 3142.31 / kelvin;
  return std::pow(10.0, e);
}

// The remembered values, shared by every thread (psychro/shared_memo.h).
namespace detail {
SharedMemo<kBarPositions> barValues;
SharedMemo<2 * kDewSlotsBelowZero> dewCandidateValues;
}  // namespace detail

}  // namespace aerimon::psychro
