// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

namespace aerimon::psychro {

// The three displays of one temperature: the Celsius text box and the kelvin
// and Fahrenheit labels.
struct TemperatureTexts {
  std::string celsius;
  std::string kelvin;
  std::string fahrenheit;
  friend bool operator==(const TemperatureTexts&, const TemperatureTexts&) = default;
};

// After a change of the bar: " ##0.0", kelvin t + 273.15 in double.
TemperatureTexts ChangeDisplay(std::int16_t position);
// While the thumb is dragged: "###.0", kelvin t + 273 in single.
TemperatureTexts ScrollDisplay(std::int16_t position);

}  // namespace aerimon::psychro
