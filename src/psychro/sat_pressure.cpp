// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/sat_pressure.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/single_store.h"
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

float BarKelvin(std::int16_t position) {
  // Every 16-bit position gives a kelvin value in float range.
  return *StoreSingle(position / 10.0 + 273.15);
}

namespace {

constexpr int kBarPositions = 601;  // 0.0 to 60.0 degrees Celsius
SharedMemo<kBarPositions> barValues;

}  // namespace

double SatPressureAtBar(std::int16_t position) {
  if (position >= 0 && position < kBarPositions) {
    return barValues.Get(static_cast<std::size_t>(position),
                         [position] { return SatPressure(BarKelvin(position)); });
  }
  return SatPressure(BarKelvin(position));
}

namespace detail {
SharedMemo<2 * kDewSlotsBelowZero> dewCandidateValues;
}  // namespace detail

}  // namespace aerimon::psychro
