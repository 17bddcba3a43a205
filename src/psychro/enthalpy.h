// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/label_text.h"

namespace aerimon::psychro {

// Specific enthalpy of the moist air (kJ per kg of dry air, after its
// correction) from the dry-bulb bar position and the relative humidity as
// lblHum shows it (%, ShownRelativeHumidity). No value where a step leaves
// the number range.
std::optional<double> Enthalpy(std::int16_t dryPosition, double shownRelativeHumidity);

// The same at any dry-bulb temperature (deg C), for a chart's lines between
// the bar positions; at a bar position's temperature it is Enthalpy's figure.
std::optional<double> EnthalpyAtTemperature(double dryC, double shownRelativeHumidity);

// Caption of lblEnthalpy (" 0.00"); the label has no colour states. No value
// (a result that cannot be computed, or no relative humidity) gives kNoValue.
WideCaption EnthalpyText(const std::optional<double>& enthalpy);

// The same from the relative humidity as lblHum displays it; a caption that
// is itself kNoValue gives kNoValue.
WideCaption CalcEnthalpy(std::int16_t dryPosition, std::string_view humCaption);

}  // namespace aerimon::psychro
