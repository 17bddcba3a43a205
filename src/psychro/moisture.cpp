// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/moisture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/memo.h"
#include "common/single_store.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

// gs from the saturation pressure ps (kPa, double) at the dry bulb.
std::optional<float> SaturationContent(double ps, double pressure) {
  const double denominator = pressure - ps * 0.9;  // kPa
  if (!(denominator > 0)) return std::nullopt;
  return StoreSingle((ps * 0.624) / denominator);
}

// The dew-point candidates lie on a fixed lattice of multiples of 5 / 4^n K,
// whatever the vapour pressure. The lattice td = n * 5 / 4^5 between -160
// and +160 deg C is remembered: every candidate of a search that has made at
// most five crossings is on it, and a search rarely needs more.
constexpr double kDewLatticeScale = 1024;           // 4^5
constexpr std::int64_t kDewSlotsBelowZero = 32768;  // down to -160 deg C
Memo<double, 2 * kDewSlotsBelowZero> dewLatticeValues;  // and up to +160

bool IsRememberedDewLatticePoint(std::int64_t n) {
  return n > -kDewSlotsBelowZero && n < kDewSlotsBelowZero;
}

// SatPressure(td + 273.15) at the remembered lattice point n, that is
// td = n * 5 / 4^5 (exact in a double), the very same bits.
double SatPressureOnDewLattice(std::int64_t n) {
  const double td = static_cast<double>(n) * (5.0 / kDewLatticeScale);
  return dewLatticeValues.Get(static_cast<std::size_t>(n + kDewSlotsBelowZero),
                              [td] { return SatPressure(td + 273.15); });
}

bool InBand(double ratio) { return ratio < 1.01 && ratio > 0.99; }

}  // namespace

Moisture MoistureOfAir(double dryC, double pressure, double shownRelativeHumidity) {
  return MoistureOfAir(ReadTemperature(dryC), pressure, shownRelativeHumidity);
}

Moisture MoistureOfAir(const Temperature& dry, double pressure, double shownRelativeHumidity) {
  // The divisions are left to IEEE arithmetic: a quotient out of the float
  // range (a tiny denominator, a huge pressure) is an infinity or a huge value
  // that the next float store rejects, so no out-of-range value is converted.
  Moisture m;
  if (!dry.kelvin) return m;
  const float t = *dry.kelvin;  // K
  const auto gs = SaturationContent(dry.satPressure, pressure);
  if (!gs) return m;
  m.content = StoreSingle((shownRelativeHumidity * *gs) / 100);
  if (!m.content) return m;
  const auto v = StoreSingle(((*m.content * 0.461 + 0.287) * t) / pressure);  // m3/kg
  if (!v) return m;
  m.absolute = StoreSingle(((1 / static_cast<double>(*v)) * *m.content) * 1000);
  return m;
}

std::optional<float> SaturationMoistureContent(double dryC, double pressure) {
  return MoistureOfAir(dryC, pressure, 100.0).content;
}

double VapourPressureForDewPoint(double pressure, float moistureContent) {
  const double g = moistureContent;
  return (pressure * g) / (g * 1.004 + 0.624);
}

DewPointSearch FindDewPoint(double vapourPressure) {
  // For pv <= 0 the falling phase would walk down to 0 K, and the ratio is
  // undefined at 0; such a vapour pressure has no dew point.
  if (!std::isfinite(vapourPressure) || !(vapourPressure > 0)) return {false, 0.0, 0};

  // The candidate and the count in locals, so that they stay in registers.
  double td = 0;     // deg C
  int evaluations = 0;
  double step = 5;  // K
  double ps = 0;    // kPa
  // While the step is a whole number of lattice units (5 / 4^5 K), td is the
  // lattice point `point` exactly: every sum is of exact binary fractions.
  std::int64_t point = 0;
  std::int64_t pointStep = 1024;
  bool onLattice = true;
  // One candidate: false when it leaves the domain of SatPressure, its
  // value is not finite, or the evaluation budget is spent.
  auto evaluate = [&]() {
    if (evaluations >= kMaxDewPointEvaluations) return false;
    td = step + td;
    point += pointStep;
    ++evaluations;
    // Within the remembered lattice every candidate lies between -160 and
    // +160 deg C, where SatPressure is defined and finite.
    if (onLattice && IsRememberedDewLatticePoint(point)) {
      ps = SatPressureOnDewLattice(point);
      return true;
    }
    if (!(td + 273.15 > 0)) return false;
    ps = SatPressure(td + 273.15);
    return std::isfinite(ps);
  };
  auto turn = [&]() {
    step = step / -4;
    if (pointStep % 4 != 0) onLattice = false;
    pointStep = pointStep / -4;
  };
  while (true) {
    // Rising phase: up until the saturation pressure exceeds pv.
    do {
      if (!evaluate()) return {false, td, evaluations};
    } while (ps <= vapourPressure);
    turn();
    if (InBand(ps / vapourPressure)) break;
    // Falling phase: down until it is below pv.
    do {
      if (!evaluate()) return {false, td, evaluations};
    } while (ps >= vapourPressure);
    turn();
    if (InBand(ps / vapourPressure)) break;
  }
  return {true, td, evaluations};
}

std::optional<double> DewPoint(float moistureContent, double pressure) {
  // Air without vapour has no dew point (its vapour pressure is 0, or below
  // 0 for a negative content).
  if (!(moistureContent > 0)) return std::nullopt;
  const DewPointSearch search = FindDewPoint(VapourPressureForDewPoint(pressure, moistureContent));
  if (!search.found) return std::nullopt;
  return search.td;
}

}  // namespace aerimon::psychro
