// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/temperature_display.h"

#include <cstddef>

#include "common/format_num.h"
#include "common/memo.h"
#include "common/single_store.h"
#include "psychro/bars.h"

namespace aerimon::display {
namespace {

// A display of one temperature: the Celsius value t = position / 10 and the
// Fahrenheit value are single stores; every 16-bit position keeps them in
// float range.
float Celsius(std::int16_t position) { return *StoreSingle(position / 10.0); }

constexpr NumberPattern kChangePattern(" ##0.0");
constexpr NumberPattern kScrollPattern("###.0");
float Fahrenheit(float celsius) {
  return *StoreSingle(((static_cast<double>(celsius) * 9) / 5) + 32);
}

TemperatureTexts FormatChangeDisplay(std::int16_t position) {
  const float t = Celsius(position);
  // The kelvin value is the single t widened to double plus 273.15, so
  // 0.7 degrees shows 273.8 (0.699999988 + 273.15 rounds down).
  TemperatureTexts texts;
  FormatNumInto(texts.celsius, t, kChangePattern);
  FormatNumInto(texts.kelvin, static_cast<double>(t) + 273.15, kChangePattern);
  FormatNumInto(texts.fahrenheit, Fahrenheit(t), kChangePattern);
  return texts;
}

// The displays of the temperature bars' positions, each formatted once:
// every state shows two of them, and the batch tool runs through hundreds of
// thousands of states.
Memo<TemperatureTexts, psychro::kTemperatureBar.Positions()> changeDisplays;

}  // namespace

TemperatureTexts ChangeDisplay(std::int16_t position) {
  if (!psychro::kTemperatureBar.Holds(position)) return FormatChangeDisplay(position);
  return changeDisplays.Get(static_cast<std::size_t>(position - psychro::kTemperatureBar.minimum),
                            [position] { return FormatChangeDisplay(position); });
}

TemperatureTexts ScrollDisplay(std::int16_t position) {
  const float t = Celsius(position);
  // While dragging, the kelvin value is t + 273 stored in single precision.
  TemperatureTexts texts;
  FormatNumInto(texts.celsius, t, kScrollPattern);
  FormatNumInto(texts.kelvin, *StoreSingle(static_cast<double>(t) + 273), kScrollPattern);
  FormatNumInto(texts.fahrenheit, Fahrenheit(t), kScrollPattern);
  return texts;
}

}  // namespace aerimon::display
