// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/engine.h"

#include <optional>

#include "common/number_to_text.h"
#include "display/entered_text.h"
#include "display/label_text.h"
#include "display/temperature_display.h"
#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/pressure_reading.h"
#include "psychro/relative_humidity.h"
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

LabelShown Shown(const psychro::LabelText& text) {
  return {std::string(text.caption), ColoursOf(text.state)};
}

TemperatureShown Shown(const psychro::TemperatureTexts& texts) {
  return {std::string(texts.celsius), std::string(texts.kelvin), std::string(texts.fahrenheit)};
}

}  // namespace

TemperatureShown ChangeDisplay(std::int16_t position) { return Shown(psychro::ChangeDisplay(position)); }
TemperatureShown ScrollDisplay(std::int16_t position) { return Shown(psychro::ScrollDisplay(position)); }

// Each procedure's texts are read once into numbers (the pressure box's
// text as ValText and as TextToNumber read it, lblHum's caption as the
// humidity it shows); the engine computes from the numbers, and each result
// is formatted once into the caption the procedure writes.

LabelShown RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                            std::string_view pressureText) {
  const double pressure = psychro::ReadPressureText(pressureText).leading;
  return Shown(psychro::RelativeHumidityText(
      psychro::RelativeHumidity(wetPosition, dryPosition, pressure)));
}

std::string Enthalpy(std::int16_t dryPosition, std::string_view humidityCaption) {
  const std::optional<double> rh = psychro::ReadHumidityCaption(humidityCaption);
  return std::string(
      psychro::EnthalpyText(rh ? psychro::Enthalpy(dryPosition, *rh) : std::nullopt));
}

MoistureShown Moisture(std::int16_t dryPosition, std::string_view pressureText,
                       std::string_view humidityCaption) {
  const psychro::PressureReading pressure = psychro::ReadPressureText(pressureText);
  const std::optional<double> rh = psychro::ReadHumidityCaption(humidityCaption);
  psychro::MoistureTexts texts = psychro::NoMoistureTexts();
  if (rh) {
    const psychro::Moisture moisture = psychro::MoistureAtBar(dryPosition, pressure.leading, *rh);
    texts = psychro::MoistureTextsOf(moisture,
                                     psychro::DewPoint(*rh, pressure.whole, moisture.content));
  }
  return {Shown(texts.moistureContent), Shown(texts.absoluteHumidity), Shown(texts.dewPoint)};
}

VelocityShown VelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition,
                               std::string_view pressureText) {
  const double pressure = psychro::ReadPressureText(pressureText).leading;
  const psychro::VelocityTexts texts = psychro::VelocityTextsOf(
      velocityPosition, psychro::VelocityPressure(velocityPosition, dryPosition, pressure));
  return {std::string(texts.velocity), std::string(texts.velocityPressure)};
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
