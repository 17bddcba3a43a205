// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace aerimon {

// The general number-to-text form of the pressure box: up to 15 significant
// digits, '.' as the decimal point, no leading blank, no trailing zeros after
// the point and no trailing point, "0." before a magnitude below 1, '-' before
// a negative value, "0" for zero. So 101.325 gives "101.325", 100 gives "100".
std::string NumberToText(double value);

}  // namespace aerimon
