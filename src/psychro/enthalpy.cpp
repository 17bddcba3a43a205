// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/enthalpy.h"

#include <cmath>
#include <cstddef>

#include "common/memo.h"
#include "common/single_store.h"
#include "psychro/bars.h"

namespace aerimon::psychro {
namespace {

// The enthalpy's own saturation term: the exponential of x cut after the
// sixth power of its series, summed in this order, which the figures
// depend on to the last digit.
double Series(double dryC) {
  const double x = 16.5 - 4949 / (dryC + 273.15);
  double s = (x + 1) + std::pow(x, 2) / 2;
  s = s + std::pow(x, 3) / 6;
  s = s + std::pow(x, 4) / 24;
  s = s + std::pow(x, 5) / 120;
  return s + std::pow(x, 6) / 720;
}

// The series depends on the dry bulb alone: at every bar position it is
// computed once.
Memo<double, kTemperatureBar.Positions()> seriesAtBar;

double SeriesAt(const Temperature& dry) {
  const double dryC = dry.celsius;
  if (dry.barPosition < 0) return Series(dryC);
  return seriesAtBar.Get(static_cast<std::size_t>(dry.barPosition - kTemperatureBar.minimum),
                         [dryC] { return Series(dryC); });
}

}  // namespace

std::optional<double> Enthalpy(double dryC, double shownRelativeHumidity) {
  return Enthalpy(ReadTemperature(dryC), shownRelativeHumidity);
}

std::optional<double> Enthalpy(const Temperature& dry, double shownRelativeHumidity) {
  const double dryC = dry.celsius;
  // The divisions are left to IEEE arithmetic (760 - pv == 0 divides by
  // zero; a huge relative humidity can make pv overflow) and every stored
  // intermediate is checked.
  const double rh = shownRelativeHumidity;  // %
  // Vapour pressure in mmHg; 3800000 * 6.83e-8 is 0.25954 per %.
  const auto pv = StoreDouble(((rh * 3800000) * SeriesAt(dry)) * 6.83e-8);
  if (!pv) return std::nullopt;

  // The dry bulb in tenths of a degree (the bar position, on the bar) and
  // in degrees; 760 mmHg stands for the barometric pressure.
  const double tenths = dryC * 10;
  auto h = StoreDouble((((tenths * 0.46) / 10 + 597) * (*pv * 2.6)) / (760 - *pv) + dryC);
  if (!h) return std::nullopt;

  // The correction: the term is a single store.
  if (*h < 57) {
    const auto c = StoreSingle(((57 - *h) * 1.2) / 59);
    if (!c) return std::nullopt;
    return StoreDouble(*h - *c);
  }
  if (*h < 405) {
    const auto c = StoreSingle(((*h - 57) / 348) * 55);
    if (!c) return std::nullopt;
    return StoreDouble(*c + *h);
  }
  return StoreDouble(*h + 55);
}

}  // namespace aerimon::psychro
