// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "common/inline_text.h"

namespace aerimon::display {

// The three displays of one temperature: the Celsius text box and the kelvin
// and Fahrenheit labels.
// Every 16-bit position gives at most 8 characters ("- 3276.8").
struct TemperatureTexts {
  using Text = InlineText<15>;
  Text celsius;
  Text kelvin;
  Text fahrenheit;
  friend bool operator==(const TemperatureTexts&, const TemperatureTexts&) = default;
};

// After a change of the bar: " ##0.0", kelvin t + 273.15 in double.
TemperatureTexts ChangeDisplay(std::int16_t position);
// While the thumb is dragged: "###.0", kelvin t + 273 in single.
TemperatureTexts ScrollDisplay(std::int16_t position);

}  // namespace aerimon::display
