// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/temperature_display.h"

#include "common/format_num.h"
#include "common/single_store.h"

namespace aerimon::psychro {
namespace {

// A display of one temperature: the Celsius value t = position / 10 and the
// Fahrenheit value are single stores; every 16-bit position keeps them in
// float range.
float Celsius(std::int16_t position) { return *StoreSingle(position / 10.0); }
float Fahrenheit(float celsius) {
  return *StoreSingle(((static_cast<double>(celsius) * 9) / 5) + 32);
}

}  // namespace

TemperatureTexts ChangeDisplay(std::int16_t position) {
  const float t = Celsius(position);
  constexpr std::string_view kPattern = " ##0.0";
  // The kelvin value is the single t widened to double plus 273.15, so
  // 0.7 degrees shows 273.8 (0.699999988 + 273.15 rounds down).
  return {FormatNum(t, kPattern), FormatNum(static_cast<double>(t) + 273.15, kPattern),
          FormatNum(Fahrenheit(t), kPattern)};
}

TemperatureTexts ScrollDisplay(std::int16_t position) {
  const float t = Celsius(position);
  constexpr std::string_view kPattern = "###.0";
  // While dragging, the kelvin value is t + 273 stored in single precision.
  return {FormatNum(t, kPattern), FormatNum(*StoreSingle(static_cast<double>(t) + 273), kPattern),
          FormatNum(Fahrenheit(t), kPattern)};
}

}  // namespace aerimon::psychro
