// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>

#include "psychro/label_text.h"

namespace aerimon::psychro {

// Relative humidity (caption and state of lblHum) by the psychrometer
// equation, from the wet- and dry-bulb bar positions (tenths of a degree
// Celsius) and the pressure box text (kPa, read with ValText).
// Valid: " 0.00" of RH; RH < 0: "< 0" in the error state; no result: kNoValue
// in the error state.
LabelText CalcRH(std::int16_t wetPosition, std::int16_t dryPosition,
                 std::string_view pressureText);

}  // namespace aerimon::psychro
