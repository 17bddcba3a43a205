// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/engine.h"

#include <optional>

#include "common/number_to_text.h"
#include "display/entered_text.h"
#include "display/pressure_reading.h"
#include "display/result_texts.h"
#include "display/temperature_display.h"
#include "psychro/bars.h"
#include "psychro/psychrometrics.h"

namespace aerimon::window::engine {
namespace {

// Each call reads its bar positions and texts into numbers, computes with psychro, and returns
// finished texts as owned strings. Nothing is kept between calls, so the caller supplies every
// input again. The calls are chained through a caption: RelativeHumidity must run first, because
// Enthalpy and Moisture read the humidity back from the caption they are given. Bars count in
// tenths of their unit, so position 200 means 20.0.
constexpr double kStandardPressure = 101.325;  // kPa

LabelShown Shown(const display::LabelText& text) {
  return {std::string(text.caption), text.state};
}

TemperatureShown Shown(const display::TemperatureTexts& texts) {
  return {std::string(texts.celsius), std::string(texts.kelvin), std::string(texts.fahrenheit)};
}

}  // namespace

TemperatureShown ChangeDisplay(std::int16_t position) { return Shown(display::ChangeDisplay(position)); }
TemperatureShown ScrollDisplay(std::int16_t position) { return Shown(display::ScrollDisplay(position)); }

// Each procedure's texts are read once into numbers (the pressure box's
// text as ValText and as TextToNumber read it, the relative-humidity
// caption as the humidity it shows); the engine computes from the numbers,
// and each result is formatted once into the caption the procedure writes.

LabelShown RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                            std::string_view pressureText) {
  const double pressure = display::ReadPressureText(pressureText).leading;
  // The dry bulb goes first here, while this function takes the wet one first; both have the same
  // type, so a swap would compile unnoticed.
  return Shown(display::RelativeHumidityText(psychro::RelativeHumidity(
      psychro::BarValue(dryPosition), psychro::BarValue(wetPosition), pressure)));
}

std::string Enthalpy(std::int16_t dryPosition, std::string_view humidityCaption) {
  // A caption that yields no humidity skips the calculation, and EnthalpyText receives an empty
  // result to format.
  const std::optional<double> rh = display::ReadHumidityCaption(humidityCaption);
  return std::string(display::EnthalpyText(
      rh ? psychro::Enthalpy(psychro::BarValue(dryPosition), *rh) : std::nullopt));
}

MoistureShown Moisture(std::int16_t dryPosition, std::string_view pressureText,
                       std::string_view humidityCaption) {
  const display::PressureReading pressure = display::ReadPressureText(pressureText);
  const std::optional<double> rh = display::ReadHumidityCaption(humidityCaption);
  // These texts stand unless a humidity is read, so all three labels are filled in either case.
  display::MoistureTexts texts = display::NoMoistureTexts();
  if (rh) {
    const psychro::Moisture moisture =
        psychro::MoistureOfAir(psychro::BarValue(dryPosition), pressure.leading, *rh);
    std::optional<double> dewPoint;
    // The dew point needs a moisture content and the pressure's whole reading, which may be
    // absent, whereas the leading reading is a plain number. Without them the other two results
    // are still formatted.
    if (moisture.content && pressure.whole) {
      dewPoint = psychro::DewPoint(*moisture.content, *pressure.whole);
    }
    texts = display::MoistureTextsOf(moisture, dewPoint);
  }
  return {Shown(texts.moistureContent), Shown(texts.absoluteHumidity), Shown(texts.dewPoint)};
}

VelocityShown VelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition,
                               std::string_view pressureText) {
  const double pressure = display::ReadPressureText(pressureText).leading;
  // The velocity text is made from the raw bar position, the pressure from the converted value.
  const display::VelocityTexts texts = display::VelocityTextsOf(
      velocityPosition, psychro::VelocityPressure(psychro::BarValue(velocityPosition),
                                                  psychro::BarValue(dryPosition), pressure));
  return {std::string(texts.velocity), std::string(texts.velocityPressure)};
}

std::string NormalisedTemperature(std::string_view typed) {
  return display::NormaliseTemperatureText(typed);
}

std::int16_t TemperaturePosition(std::string_view normalised, std::int16_t minimum,
                                 std::int16_t maximum) {
  return display::TemperaturePositionFor(normalised, minimum, maximum);
}

std::string NormalisedPressure(std::string_view typed) { return display::NormalisePressureText(typed); }

// The txtBar row in the window definition holds its own "101.325", so a changed constant must be
// matched there.
std::string StandardPressureText() { return NumberToText(kStandardPressure); }

}  // namespace aerimon::window::engine
