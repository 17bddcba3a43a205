// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/inline_text.h"
#include "display/pressure_reading.h"

namespace aerimon::display {

// A temperature confirmed with Enter: the box text becomes "##0.0" of the
// number it starts with ("25" -> "25.0", "abc" -> "0.0", "12.34" -> "12.3").
std::string NormaliseTemperatureText(std::string_view typed);

// The bar position for a normalised temperature text: ten times its number,
// clamped to [minimum, maximum] (a value too large to multiply counts as
// above the maximum), otherwise rounded to the nearest integer, halves to even.
std::int16_t TemperaturePositionFor(std::string_view normalisedText,
                                    std::int16_t minimum, std::int16_t maximum);

// A pressure confirmed with Enter: NumberToText of the number the text
// starts with ("100.000" -> "100", "98.5 kPa" -> "98.5", "abc" -> "0").
std::string NormalisePressureText(std::string_view typed);

// The normalised text of a pressure typed as a plain decimal (blanks or tabs
// around, an optional sign, at most 15 digits with at most one point) whose
// normalised text needs no exponent (a magnitude of 0.00001 or more, or 0),
// with the calculations' reading of that text (ReadPressureText), both
// worked out in one pass over the digits; none for any other text.
struct NormalisedPressure {
  InlineText<31> text;
  PressureReading reading;
};
std::optional<NormalisedPressure> NormalisePlainPressure(std::string_view typed);

}  // namespace aerimon::display
