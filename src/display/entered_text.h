// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace aerimon::display
