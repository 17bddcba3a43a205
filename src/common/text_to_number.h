// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

namespace aerimon {

// Strict whole-text conversion: the text, less leading and trailing blanks,
// must be one plain number ('.' as the decimal point, optional sign and
// exponent), or there is no value. Unlike ValText, "98.5 kPa" is rejected.
std::optional<double> TextToNumber(std::string_view text);

}  // namespace aerimon
