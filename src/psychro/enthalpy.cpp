// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/enthalpy.h"

#include <cmath>
#include <optional>

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/val_text.h"
#include "psychro/label_text.h"

namespace aerimon::psychro {
namespace {

// The enthalpy in kJ/kg after its correction; no value where a step leaves
// the number range (760 - pv == 0 divides by zero; a huge displayed RH can
// make pv overflow). The divisions are left to IEEE arithmetic and every
// stored intermediate is checked.
std::optional<double> Enthalpy(std::int16_t dryPosition, std::string_view humCaption) {
  // Saturation pressure by its own formula: the exponential of x cut after
  // the sixth power of its series, summed in this order, which the captions
  // depend on to the last digit.
  const double x = 16.5 - 4949 / (dryPosition / 10.0 + 273.15);
  double s = (x + 1) + std::pow(x, 2) / 2;
  s = s + std::pow(x, 3) / 6;
  s = s + std::pow(x, 4) / 24;
  s = s + std::pow(x, 5) / 120;
  const double series = s + std::pow(x, 6) / 720;

  const double rh = ValText(humCaption);  // %, as displayed
  // Vapour pressure in mmHg; 3800000 * 6.83e-8 is 0.25954 per %.
  const auto pv = StoreDouble(((rh * 3800000) * series) * 6.83e-8);
  if (!pv) return std::nullopt;

  // 760 mmHg, a fixed standard atmosphere, stands for the barometric
  // pressure: the pressure box does not enter the enthalpy.
  const double t = dryPosition / 10.0;  // deg C
  auto h = StoreDouble((((dryPosition * 0.46) / 10 + 597) * (*pv * 2.6)) / (760 - *pv) + t);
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

std::string CalcEnthalpy(std::int16_t dryPosition, std::string_view humCaption) {
  // A relative humidity that could not be computed has no enthalpy either;
  // read as a number the marker would pass for dry air.
  if (humCaption == kNoValue) return std::string(kNoValue);
  const auto h = Enthalpy(dryPosition, humCaption);
  if (!h) return std::string(kNoValue);
  return FormatNum(*h, " 0.00");
}

}  // namespace aerimon::psychro
