// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/pressure_reading.h"

#include "common/text_to_number.h"
#include "common/val_text.h"

namespace aerimon::psychro {

// Parses the same text twice, so "98.5 kPa" gives a leading 98.5 but no whole value.
PressureReading ReadPressureText(std::string_view text) {
  return {ValText(text), TextToNumber(text)};
}

}  // namespace aerimon::psychro
