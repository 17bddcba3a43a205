// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/enthalpy.h"

#include <cmath>
#include <cstddef>

#include "common/format_num.h"
#include "common/single_store.h"
#include "psychro/relative_humidity.h"
#include "psychro/shared_memo.h"

namespace aerimon::psychro {
namespace {

// Saturation pressure by the enthalpy's own formula: the exponential of x cut
// after the sixth power of its series, summed in this order, which the
// captions depend on to the last digit.
double Series(double dryC) {
  const double x = 16.5 - 4949 / (dryC + 273.15);
  double s = (x + 1) + std::pow(x, 2) / 2;
  s = s + std::pow(x, 3) / 6;
  s = s + std::pow(x, 4) / 24;
  s = s + std::pow(x, 5) / 120;
  return s + std::pow(x, 6) / 720;
}

// The series depends on the dry bulb alone: over the bar's range each value
// is computed once.
constexpr int kBarPositions = 601;
SharedMemo<kBarPositions> seriesValues;

double SeriesAt(std::int16_t dryPosition) {
  if (dryPosition < 0 || dryPosition >= kBarPositions) return Series(dryPosition / 10.0);
  return seriesValues.Get(static_cast<std::size_t>(dryPosition),
                          [dryPosition] { return Series(dryPosition / 10.0); });
}

constexpr NumberPattern kPattern(" 0.00");

// The divisions are left to IEEE arithmetic (760 - pv == 0 divides by zero;
// a huge displayed RH can make pv overflow) and every stored intermediate is
// checked. `tenths` is the dry bulb in tenths of a degree and `t` in degrees,
// as the caller holds them.
std::optional<double> EnthalpyFrom(double series, double tenths, double t,
                                   double shownRelativeHumidity) {
  const double rh = shownRelativeHumidity;  // %
  // Vapour pressure in mmHg; 3800000 * 6.83e-8 is 0.25954 per %.
  const auto pv = StoreDouble(((rh * 3800000) * series) * 6.83e-8);
  if (!pv) return std::nullopt;

  // 760 mmHg, a fixed standard atmosphere, stands for the barometric
  // pressure: the pressure box does not enter the enthalpy.
  auto h = StoreDouble((((tenths * 0.46) / 10 + 597) * (*pv * 2.6)) / (760 - *pv) + t);
  if (!h) return std::nullopt;

  // Piecewise-linear correction: -1.2 (57 - h) / 59 below 57, rising from 0
  // to 55 between 57 and 405, then 55; the term is a single store.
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

}  // namespace

std::optional<double> Enthalpy(std::int16_t dryPosition, double shownRelativeHumidity) {
  return EnthalpyFrom(SeriesAt(dryPosition), dryPosition, dryPosition / 10.0,
                      shownRelativeHumidity);
}

std::optional<double> EnthalpyAtTemperature(double dryC, double shownRelativeHumidity) {
  return EnthalpyFrom(Series(dryC), dryC * 10, dryC, shownRelativeHumidity);
}

WideCaption EnthalpyText(const std::optional<double>& enthalpy) {
  WideCaption text;
  if (!enthalpy) {
    text = kNoValue;
  } else {
    FormatNumInto(text, *enthalpy, kPattern);
  }
  return text;
}

WideCaption CalcEnthalpy(std::int16_t dryPosition, std::string_view humCaption) {
  // A relative humidity that could not be computed has no enthalpy either.
  const std::optional<double> rh = ReadHumidityCaption(humCaption);
  if (!rh) return EnthalpyText(std::nullopt);
  return EnthalpyText(Enthalpy(dryPosition, *rh));
}

}  // namespace aerimon::psychro
