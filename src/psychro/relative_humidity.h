// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/format_num.h"
#include "display/label_text.h"

namespace aerimon::psychro {

// Relative humidity (%) by the psychrometer equation, stored in single
// precision, from the wet- and dry-bulb bar positions (tenths of a degree
// Celsius) and the pressure (kPa, as ValText reads the pressure box). No
// value where a store leaves the float range (a pressure of the order of
// 1e40 kPa makes the vapour pressure overflow).
std::optional<float> RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                                      double pressure);

// The relative humidity as the enthalpy and the moisture take it: the value
// lblHum shows, read back. That is the two-decimal display of the stored
// value, 0 where it shows "< 0", and no value where it shows kNoValue.
inline std::optional<double> ShownRelativeHumidity(const std::optional<float>& relativeHumidity);

// The same from a caption as lblHum holds it: kNoValue has no value, any
// other caption is ValText of it.
std::optional<double> ReadHumidityCaption(std::string_view caption);

// Caption and state of lblHum. Valid: " 0.00" of RH; RH < 0: "< 0" in the
// error state; no result: kNoValue in the error state.
LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity);

// The same from the relative humidity and the value it shows, as
// ShownRelativeHumidity gave it for that humidity (the caption is then
// written from the shown value without rounding it again).
LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity,
                               const std::optional<double>& shown);

// The same from the pressure box text (read with ValText).
LabelText CalcRH(std::int16_t wetPosition, std::int16_t dryPosition,
                 std::string_view pressureText);

namespace detail {
double ShownRelativeHumidityByText(float relativeHumidity);
}  // namespace detail

inline std::optional<double> ShownRelativeHumidity(const std::optional<float>& relativeHumidity) {
  if (!relativeHumidity) return std::nullopt;
  if (!(*relativeHumidity >= 0)) return 0.0;  // "< 0" reads as 0
  // The caption shows n hundredths; ValText reads those digits as the
  // integer n divided by 100, one correctly rounded division, which is this
  // division wherever n is exact in a double.
  unsigned long long hundredths;
  if (ShownScaledInteger(*relativeHumidity, 2, hundredths)) {
    return static_cast<double>(hundredths) / 100.0;
  }
  return detail::ShownRelativeHumidityByText(*relativeHumidity);
}

}  // namespace aerimon::psychro
