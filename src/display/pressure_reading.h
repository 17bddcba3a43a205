// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

namespace aerimon::display {

// The pressure box's text (kPa) as the calculations read it: ValText's
// leading number for the relative humidity, the moisture and the velocity
// pressure (0 where the text has none); TextToNumber's strict reading for the
// dew point, which has none where the text is not wholly a number (a number
// followed by a unit).
struct PressureReading {
  double leading;               // ValText(text): 0 where the text has no leading number
  std::optional<double> whole;  // TextToNumber(text)
};

// Both readings of one text. Each distinct short text is read once and
// remembered: a batch gives every state the same pressure text, and the
// window reads its box again for each calculation.
PressureReading ReadPressureText(std::string_view text);

}  // namespace aerimon::display
