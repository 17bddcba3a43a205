// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's engine as the window's procedures call it: every call
// from the window into psychro/, display/ and common/ goes through here, in
// the window's own terms (bar positions, the texts of boxes and captions,
// the texts and colour states to show).
#include <cstdint>
#include <string>
#include <string_view>

#include "display/label_text.h"

namespace aerimon::window {

// The colour state of a result label (display/label_text.h).
using Colours = display::ColourState;

namespace engine {

// A caption and the colour state it is shown in.
struct LabelShown {
  std::string caption;
  Colours colours;
  friend bool operator==(const LabelShown&, const LabelShown&) = default;
};

// The three displays of one temperature.
struct TemperatureShown {
  std::string celsius, kelvin, fahrenheit;
};

struct MoistureShown {
  LabelShown moistureContent;   // kg/kg
  LabelShown absoluteHumidity;  // g/m3
  LabelShown dewPoint;          // deg C
};

struct VelocityShown {
  std::string velocity;          // m/s
  std::string velocityPressure;  // Pa
};

// After a change of the bar (" ##0.0"), and while its thumb is dragged ("###.0").
TemperatureShown ChangeDisplay(std::int16_t position);
TemperatureShown ScrollDisplay(std::int16_t position);

LabelShown RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                            std::string_view pressureText);
std::string Enthalpy(std::int16_t dryPosition, std::string_view humidityCaption);
MoistureShown Moisture(std::int16_t dryPosition, std::string_view pressureText,
                       std::string_view humidityCaption);
VelocityShown VelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition,
                               std::string_view pressureText);

// A temperature confirmed with Enter, and the bar position for it.
std::string NormalisedTemperature(std::string_view typed);
std::int16_t TemperaturePosition(std::string_view normalised, std::int16_t minimum,
                                 std::int16_t maximum);
// A pressure confirmed with Enter, and the standard pressure's text.
std::string NormalisedPressure(std::string_view typed);
std::string StandardPressureText();

}  // namespace engine
}  // namespace aerimon::window
