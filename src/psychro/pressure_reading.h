// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

namespace aerimon::psychro {

// The pressure box's text (kPa) as the calculations read it: ValText's
// leading number for the relative humidity, the moisture and the velocity
// pressure; TextToNumber's strict reading for the dew point, which has none
// where the text is not wholly a number.
struct PressureReading {
  double leading;               // ValText(text): 0 where the text has no leading number
  std::optional<double> whole;  // TextToNumber(text)
};

// Both readings of one text, read once.
PressureReading ReadPressureText(std::string_view text);

}  // namespace aerimon::psychro
