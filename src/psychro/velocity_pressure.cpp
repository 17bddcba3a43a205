// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/velocity_pressure.h"

#include <cmath>

#include "common/single_store.h"

namespace aerimon::psychro {

std::optional<float> StoredVelocity(double velocity) { return StoreSingle(velocity); }

std::optional<double> VelocityPressure(double velocity, double dryC, double pressure) {
  const double squared = std::pow(velocity, 2);
  // Air density relative to the reference state, times 0.6, formed left to
  // right. The dry bulb never makes the divisor 0 within the bar's range;
  // outside it, IEEE division gives a value that is not finite.
  double factor = pressure * 0.6;
  factor = factor / 101.325;
  factor = factor * 293;
  factor = factor / (dryC + 273);
  // Still air has no velocity pressure whatever the pressure, also where
  // the density factor of an absurd pressure overflowed (0 * inf is NaN).
  const double vp = squared == 0 ? 0.0 : squared * factor;  // Pa
  if (!std::isfinite(vp)) return std::nullopt;
  return vp;
}

}  // namespace aerimon::psychro
