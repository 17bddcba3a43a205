// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace aerimon {

// Writes a number through a display pattern such as " 0.00", " ##0.0" or
// "###.0".
//
// '0' is a digit always written, '#' a digit written only where significant,
// '.' the decimal point; any other pattern character is copied as it stands.
// All integer digits of the value are written; the fraction has exactly as
// many digits as the pattern has placeholders after the point. The value is
// first turned into decimal digits (15 significant digits for a double, 7 for
// a float) and those digits are rounded to the pattern's decimals, halves away
// from zero. A negative value gets '-' ahead of the pattern's literal
// characters.
//
// The overload is chosen by the precision in which the caller stores the
// value: a float formats from its 7 significant digits, a double from 15.
std::string FormatNum(double value, std::string_view pattern);
std::string FormatNum(float value, std::string_view pattern);

}  // namespace aerimon
