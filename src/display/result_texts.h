// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions and colour states of the result labels, each formatted once
// from the engine's number (psychro/), and the relative-humidity caption
// read back as the number it shows.
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/label_text.h"
#include "psychro/moisture.h"

namespace aerimon::display {

// The relative-humidity label: " 0.00" of the stored value in the valid
// state; below 0, "< 0" in the error state; no value, kNoValue in the error
// state.
LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity);

// The same from the relative humidity and the value it shows, as
// psychro::ShownRelativeHumidity gave it for that humidity (the caption is
// then written from the shown value without rounding it again).
LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity,
                               const std::optional<double>& shown);

// The relative humidity (%) a caption of the relative-humidity label shows,
// as the later calculations read it back: kNoValue has none, any other
// caption is the number it starts with (0 for "< 0").
std::optional<double> ReadHumidityCaption(std::string_view caption);

// The enthalpy label (" 0.00", kJ/kg; it has no colour states): kNoValue
// where there is no value.
WideCaption EnthalpyText(const std::optional<double>& enthalpy);

// The moisture-content (kg/kg, " 0.00000"), absolute-humidity (g/m3,
// " 0.00") and dew-point (deg C, " 0.00") labels.
struct MoistureTexts {
  LabelText moistureContent;
  LabelText absoluteHumidity;
  LabelText dewPoint;
  friend bool operator==(const MoistureTexts&, const MoistureTexts&) = default;
};

// Both moisture labels follow the one test on the absolute humidity: above
// 0 both are valid, otherwise both show "< 0" in the error state. A dew point
// is shown in the neutral state. Where a result has no value, its labels
// show kNoValue in the error state.
MoistureTexts MoistureTextsOf(const psychro::Moisture& moisture,
                              const std::optional<double>& dewPoint);
// All three kNoValue in the error state: no relative humidity to go on.
MoistureTexts NoMoistureTexts();

// The velocity (" 0.0", m/s) and velocity-pressure (" 0.00", Pa) labels;
// neither has colour states.
struct VelocityTexts {
  Caption velocity;
  WideCaption velocityPressure;  // kNoValue where there is no value
  friend bool operator==(const VelocityTexts&, const VelocityTexts&) = default;
};

// From the velocity bar's position (tenths of m/s) and the velocity pressure.
VelocityTexts VelocityTextsOf(std::int16_t velocityPosition,
                              const std::optional<double>& velocityPressure);

}  // namespace aerimon::display
