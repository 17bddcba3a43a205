// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace aerimon::psychro {

// Enthalpy caption (lblEnthalpy, kJ/kg, " 0.00"), from the dry-bulb bar
// position and the relative humidity as lblHum displays it. The label has
// no colour states; a result that cannot be computed (a value out of the
// double or float range at a store, or a humidity caption that is itself
// kNoValue) gives kNoValue.
std::string CalcEnthalpy(std::int16_t dryPosition, std::string_view humCaption);

}  // namespace aerimon::psychro
