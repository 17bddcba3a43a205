// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/engine_adapter.h"

#include <cmath>
#include <string>

#include "common/number_to_text.h"
#include "common/single_store.h"
#include "common/val_text.h"
#include "display/label_text.h"
#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"

// The engine's procedures work on bar positions; the chart needs their
// formulas at any temperature, which the engine's numeric functions give.
// The relative humidity before its display rounding is followed here with
// the same stores in the same order; tests/chart checks every function
// against the procedures on the whole grid.

namespace aerimon::chart {
namespace {

// The kelvin temperature as the engine stores it (single precision).
std::optional<float> Kelvin(double dryC) { return StoreSingle(dryC + 273.15); }

}  // namespace

std::optional<double> SaturationMoisture(double dryC, double pressure) {
  return MoistureContent(dryC, 100.0, pressure);
}

std::optional<double> MoistureContent(double dryC, double relativeHumidity, double pressure) {
  const auto t = Kelvin(dryC);
  if (!t) return std::nullopt;
  return psychro::MoistureAt(*t, pressure, relativeHumidity).content;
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
  return StateMoistureContent(dryPosition, ValText(pressureText), rh.caption.view());
}

std::optional<double> GridEnthalpy(std::int16_t dryPosition, std::int16_t wetPosition,
                                   double pressure) {
  const psychro::LabelText rh =
      psychro::CalcRH(wetPosition, dryPosition, NumberToText(pressure));
  return StateEnthalpy(dryPosition, rh.caption.view());
}

std::optional<double> Enthalpy(double dryC, double relativeHumidity) {
  return psychro::EnthalpyAtTemperature(dryC, relativeHumidity);
}

std::optional<double> StateMoistureContent(std::int16_t dryPosition, double pressure,
                                           std::string_view humCaption) {
  const std::optional<double> rh = psychro::ReadHumidityCaption(humCaption);
  if (!rh) return std::nullopt;
  // The calculator shows the moisture only where the absolute humidity,
  // from the specific volume, is above 0.
  const psychro::Moisture m = psychro::MoistureAtBar(dryPosition, pressure, *rh);
  if (!m.content || !m.absolute || !(*m.absolute > 0)) return std::nullopt;
  return *m.content;
}

std::optional<double> StateEnthalpy(std::int16_t dryPosition, std::string_view humCaption) {
  const std::optional<double> rh = psychro::ReadHumidityCaption(humCaption);
  if (!rh) return std::nullopt;
  return psychro::Enthalpy(dryPosition, *rh);
}

}  // namespace aerimon::chart
