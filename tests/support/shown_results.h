// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a result label shows for the texts its calculation reads (bar
// positions, the pressure box's text, the relative-humidity caption): the
// texts read as the calculations read them, the engine's numbers, then the
// display rules. The tests' tables of captions go through these.
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/pressure_reading.h"
#include "display/result_texts.h"
#include "psychro/bars.h"
#include "psychro/psychrometrics.h"

namespace aerimon::test {

inline display::LabelText RelativeHumidityShown(std::int16_t wetPosition, std::int16_t dryPosition,
                                                std::string_view pressureText) {
  return display::RelativeHumidityText(
      psychro::RelativeHumidity(psychro::BarValue(dryPosition), psychro::BarValue(wetPosition),
                                display::ReadPressureText(pressureText).leading));
}

inline display::WideCaption EnthalpyShown(std::int16_t dryPosition, std::string_view humCaption) {
  const std::optional<double> rh = display::ReadHumidityCaption(humCaption);
  return display::EnthalpyText(rh ? psychro::Enthalpy(psychro::BarValue(dryPosition), *rh)
                                  : std::nullopt);
}

// The moisture and, where the dew point is searched for, the vapour
// pressure of its search.
struct MoistureWork {
  display::MoistureTexts texts;
  std::optional<double> dewSearchVapourPressure;  // kPa
};

inline MoistureWork MoistureWorked(std::int16_t dryPosition, std::string_view pressureText,
                                   std::string_view humCaption) {
  const std::optional<double> rh = display::ReadHumidityCaption(humCaption);
  if (!rh) return {display::NoMoistureTexts(), std::nullopt};
  const display::PressureReading pressure = display::ReadPressureText(pressureText);
  const psychro::Moisture m =
      psychro::MoistureOfAir(psychro::BarValue(dryPosition), pressure.leading, *rh);
  std::optional<double> dewPoint, pv;
  if (m.content && pressure.whole) {
    dewPoint = psychro::DewPoint(*m.content, *pressure.whole);
    if (*m.content > 0) pv = psychro::VapourPressureForDewPoint(*pressure.whole, *m.content);
  }
  return {display::MoistureTextsOf(m, dewPoint), pv};
}

inline display::MoistureTexts MoistureShown(std::int16_t dryPosition, std::string_view pressureText,
                                            std::string_view humCaption) {
  return MoistureWorked(dryPosition, pressureText, humCaption).texts;
}

inline display::VelocityTexts VelocityShown(std::int16_t velocityPosition, std::int16_t dryPosition,
                                            std::string_view pressureText) {
  return display::VelocityTextsOf(
      velocityPosition,
      psychro::VelocityPressure(psychro::BarValue(velocityPosition), psychro::BarValue(dryPosition),
                                display::ReadPressureText(pressureText).leading));
}

}  // namespace aerimon::test
