// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/engine.h"

#include "common/number_to_text.h"
#include "psychro/entered_text.h"
#include "psychro/enthalpy.h"
#include "psychro/label_text.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"
#include "psychro/temperature_display.h"
#include "psychro/velocity_pressure.h"

namespace aerimon::window::engine {
namespace {

constexpr double kStandardPressure = 101.325;  // kPa

Colours ColoursOf(psychro::ColourState state) {
  switch (state) {
    case psychro::ColourState::Valid: return Colours::Valid;
    case psychro::ColourState::Error: return Colours::Error;
    case psychro::ColourState::Neutral: break;
  }
  return Colours::Neutral;
}

LabelShown Shown(psychro::LabelText&& text) {
  return {std::move(text.caption), ColoursOf(text.state)};
}

TemperatureShown Shown(psychro::TemperatureTexts&& texts) {
  return {std::move(texts.celsius), std::move(texts.kelvin), std::move(texts.fahrenheit)};
}

}  // namespace

TemperatureShown ChangeDisplay(std::int16_t position) { return Shown(psychro::ChangeDisplay(position)); }
TemperatureShown ScrollDisplay(std::int16_t position) { return Shown(psychro::ScrollDisplay(position)); }

LabelShown RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                            std::string_view pressureText) {
  return Shown(psychro::CalcRH(wetPosition, dryPosition, pressureText));
}

std::string Enthalpy(std::int16_t dryPosition, std::string_view humidityCaption) {
  return psychro::CalcEnthalpy(dryPosition, humidityCaption);
}

MoistureShown Moisture(std::int16_t dryPosition, std::string_view pressureText,
                       std::string_view humidityCaption) {
  psychro::MoistureTexts texts = psychro::CalcMoisture(dryPosition, pressureText, humidityCaption);
  return {Shown(std::move(texts.moistureContent)), Shown(std::move(texts.absoluteHumidity)),
          Shown(std::move(texts.dewPoint))};
}

VelocityShown VelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition,
                               std::string_view pressureText) {
  psychro::VelocityTexts texts =
      psychro::CalcVelocityPressure(velocityPosition, dryPosition, pressureText);
  return {std::move(texts.velocity), std::move(texts.velocityPressure)};
}

std::string NormalisedTemperature(std::string_view typed) {
  return psychro::NormaliseTemperatureText(typed);
}

std::int16_t TemperaturePosition(std::string_view normalised, std::int16_t minimum,
                                 std::int16_t maximum) {
  return psychro::TemperaturePositionFor(normalised, minimum, maximum);
}

std::string NormalisedPressure(std::string_view typed) { return psychro::NormalisePressureText(typed); }

std::string StandardPressureText() { return NumberToText(kStandardPressure); }

}  // namespace aerimon::window::engine
