// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/engine_adapter.h"

#include <cmath>
#include <string>

#include "common/number_to_text.h"
#include "common/single_store.h"
#include "common/val_text.h"
#include "psychro/label_text.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"

// The engine's procedures work on bar positions and display texts; the chart
// needs their formulas at any temperature. Where a procedure is not open to
// that, its steps are followed here with the same stores in the same order,
// and tests/chart checks them against the procedures on the whole grid.

namespace aerimon::chart {
namespace {

// The kelvin temperature as the engine stores it (single precision).
std::optional<float> Kelvin(double dryC) { return StoreSingle(dryC + 273.15); }

// Saturation moisture content from a stored kelvin temperature.
std::optional<float> SaturationStore(float kelvin, double pressure) {
  const double ps = psychro::SatPressure(kelvin);  // kPa, a double here
  const double denominator = pressure - ps * 0.9;
  if (!(denominator > 0)) return std::nullopt;
  return StoreSingle((ps * 0.624) / denominator);
}

}  // namespace

std::optional<double> SaturationMoisture(double dryC, double pressure) {
  return MoistureContent(dryC, 100.0, pressure);
}

std::optional<double> MoistureContent(double dryC, double relativeHumidity, double pressure) {
  const auto t = Kelvin(dryC);
  if (!t) return std::nullopt;
  const auto gs = SaturationStore(*t, pressure);
  if (!gs) return std::nullopt;
  const auto g = StoreSingle((relativeHumidity * *gs) / 100);
  if (!g) return std::nullopt;
  return *g;
}

std::optional<double> RelativeHumidity(double dryC, double wetC, double pressure) {
  const auto tw = Kelvin(wetC);
  const auto td = Kelvin(dryC);
  if (!tw || !td) return std::nullopt;
  const auto pw = StoreSingle(psychro::SatPressure(*tw));
  if (!pw) return std::nullopt;
  const auto pv = StoreSingle(*pw - ((static_cast<double>(*td) - *tw) * pressure) * 0.000666);
  if (!pv) return std::nullopt;
  const auto ps = StoreSingle(psychro::SatPressure(*td));
  if (!ps) return std::nullopt;
  const auto rh = StoreSingle((*pv * 100.0) / *ps);
  if (!rh) return std::nullopt;
  return *rh;
}

std::optional<double> GridMoistureContent(std::int16_t dryPosition, std::int16_t wetPosition,
                                          double pressure) {
  const std::string pressureText = NumberToText(pressure);
  const psychro::LabelText rh = psychro::CalcRH(wetPosition, dryPosition, pressureText);
  return StateMoistureContent(dryPosition, ValText(pressureText), rh.caption);
}

std::optional<double> Enthalpy(double dryC, double relativeHumidity) {
  const double x = 16.5 - 4949 / (dryC + 273.15);
  double s = (x + 1) + std::pow(x, 2) / 2;
  s = s + std::pow(x, 3) / 6;
  s = s + std::pow(x, 4) / 24;
  s = s + std::pow(x, 5) / 120;
  const double series = s + std::pow(x, 6) / 720;
  const auto pv = StoreDouble(((relativeHumidity * 3800000) * series) * 6.83e-8);
  if (!pv) return std::nullopt;
  auto h = StoreDouble((((dryC * 10 * 0.46) / 10 + 597) * (*pv * 2.6)) / (760 - *pv) + dryC);
  if (!h) return std::nullopt;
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

std::optional<double> StateMoistureContent(std::int16_t dryPosition, double pressure,
                                           std::string_view humCaption) {
  if (humCaption == psychro::kNoValue) return std::nullopt;
  const float t = *Kelvin(dryPosition / 10.0);
  const auto gs = SaturationStore(t, pressure);
  if (!gs) return std::nullopt;
  const auto g = StoreSingle((ValText(humCaption) * *gs) / 100);
  if (!g) return std::nullopt;
  // The calculator shows the moisture only where the absolute humidity,
  // from the specific volume, is above 0.
  const auto v = StoreSingle(((*g * 0.461 + 0.287) * t) / pressure);
  if (!v) return std::nullopt;
  const auto a = StoreSingle(((1 / static_cast<double>(*v)) * *g) * 1000);
  if (!a || !(*a > 0)) return std::nullopt;
  return *g;
}

}  // namespace aerimon::chart
