// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable failure messages for the engine's result types (GoogleTest finds
// these PrintTo overloads by the types' namespace).
#include <ostream>

#include "display/label_text.h"
#include "display/result_texts.h"
#include "display/temperature_display.h"

namespace aerimon::display {

// Prints the display result types for test failures, with quotes that make a leading blank
// visible. The colour state is written by its enumerator's name, and a value outside the first
// three falls through to "Error". LabelText ends with that state, and MoistureTexts passes its
// three parts back to PrintTo, so the overloads they need must be declared above them.
inline void PrintTo(ColourState s, std::ostream* os) {
  *os << (s == ColourState::AsCreated ? "AsCreated"
          : s == ColourState::Neutral ? "Neutral"
          : s == ColourState::Valid   ? "Valid"
                                      : "Error");
}
inline void PrintTo(const LabelText& t, std::ostream* os) {
  *os << '"' << t.caption << "\" ";
  PrintTo(t.state, os);
}
inline void PrintTo(const TemperatureTexts& t, std::ostream* os) {
  *os << '"' << t.celsius << "\" \"" << t.kelvin << "\" \"" << t.fahrenheit << '"';
}
inline void PrintTo(const VelocityTexts& t, std::ostream* os) {
  *os << '"' << t.velocity << "\" \"" << t.velocityPressure << '"';
}
inline void PrintTo(const MoistureTexts& t, std::ostream* os) {
  *os << "kg/kg ";
  PrintTo(t.moistureContent, os);
  *os << ", g/m3 ";
  PrintTo(t.absoluteHumidity, os);
  *os << ", dew ";
  PrintTo(t.dewPoint, os);
}

}  // namespace aerimon::display
