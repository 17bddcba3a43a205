// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/entered_text.h"

#include <cmath>

#include "common/format_num.h"
#include "common/number_to_text.h"
#include "common/val_text.h"

namespace aerimon::display {

std::string NormaliseTemperatureText(std::string_view typed) {
  return FormatNum(ValText(typed), "##0.0");
}

std::int16_t TemperaturePositionFor(std::string_view normalisedText, std::int16_t minimum,
                                    std::int16_t maximum) {
  const double value = ValText(normalisedText);  // deg C, always finite
  // Ten times a value near the double limit overflows to an infinity, which
  // compares above the maximum as a huge number should.
  const double tenths = 10 * value;
  if (tenths > maximum) return maximum;
  if (tenths < minimum) return minimum;
  // Within the limits: the nearest integer, halves to even.
  return static_cast<std::int16_t>(std::nearbyint(tenths));
}

std::string NormalisePressureText(std::string_view typed) {
  return NumberToText(ValText(typed));
}

}  // namespace aerimon::display
