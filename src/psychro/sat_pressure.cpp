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

// The dew-point lattice: td = n * 5 / 4^kDepth, for n in the slots' range.
// Every candidate of a search that has made at most kDepth crossings is on
// it, and a search rarely needs more.
constexpr double kScale = 1024;  // 4^kDepth, kDepth = 5
constexpr std::int64_t kSlotsBelowZero = 32768;  // td down to -160 degrees Celsius
SharedMemo<2 * kSlotsBelowZero> dewCandidates;   // and up to +160

}  // namespace

double SatPressureAtBar(std::int16_t position) {
  if (position >= 0 && position < kBarPositions) {
    return barValues.Get(static_cast<std::size_t>(position),
                         [position] { return SatPressure(BarKelvin(position)); });
  }
  return SatPressure(BarKelvin(position));
}

double SatPressureAtDewCandidate(double td) {
  // td * 4^kDepth is exact (a power of two); on the lattice it is an integer
  // multiple of 5 within the slots' range.
  const double scaled = td * kScale;
  if (scaled > -5.0 * kSlotsBelowZero && scaled < 5.0 * kSlotsBelowZero) {
    const auto n = static_cast<std::int64_t>(scaled);
    if (static_cast<double>(n) == scaled && n % 5 == 0) {
      return dewCandidates.Get(static_cast<std::size_t>(n / 5 + kSlotsBelowZero),
                               [td] { return SatPressure(td + 273.15); });
    }
  }
  return SatPressure(td + 273.15);
}

}  // namespace aerimon::psychro
