// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts typed into the window's boxes and confirmed with Enter, with
// what the window must do with each: one table that the Qt window's tests
// and the window model's tests both run.
#include <span>

namespace aerimon::test {

enum class TemperatureBox { Dry, Wet };

struct TemperatureEnterCase {
  const char* what;
  TemperatureBox box;
  int dryBefore, wetBefore;  // the bars are put here first
  const char* typed;
  const char* boxAfter;  // the text the Enter leaves in the box
  int dry, wet;          // the bars afterwards
};

inline constexpr TemperatureEnterCase kTemperatureEnterCases[] = {
    {"above the maximum", TemperatureBox::Dry, 200, 140, "75", " 60.0", 600, 140},
    {"negative: clamped, pulls the wet bulb down", TemperatureBox::Dry, 200, 140, "-5", " 0.0", 0, 0},
    {"no number", TemperatureBox::Dry, 200, 140, "abc", " 0.0", 0, 0},
    {"two decimals", TemperatureBox::Dry, 200, 140, "12.34", " 12.3", 123, 123},
    {"beyond the double range", TemperatureBox::Dry, 200, 140, "1e400", " 60.0", 600, 140},
    {"negative beyond the double range", TemperatureBox::Dry, 200, 140, "-1e400", " 0.0", 0, 0},
    // The bar does not move, but the box must not go on showing a value
    // that nothing is computed for.
    {"above the maximum with the bar at it", TemperatureBox::Dry, 600, 140, "70", " 60.0", 600, 140},
    {"below the minimum with the bar at it", TemperatureBox::Wet, 200, 0, "-3", " 0.0", 200, 0},
    {"the value shown: only the text is normalised", TemperatureBox::Dry, 200, 140, "20", "20.0",
     200, 140},
    {"wet above dry pushes the dry bulb up", TemperatureBox::Wet, 200, 140, "30", " 30.0", 300, 300},
    {"wet with a comma stops at it", TemperatureBox::Wet, 200, 140, "7,9", " 7.0", 200, 70},
};

struct PressureEnterCase {
  const char* typed;
  const char* text;  // after Enter, and as every calculation reads it
};

inline constexpr PressureEnterCase kPressureEnterCases[] = {
    {"98.5", "98.5"}, {"100.000", "100"}, {"abc", "0"}, {"98.5 kPa", "98.5"},
    {"", "0"},        {"-5", "-5"},       {"101.325", "101.325"},
};

}  // namespace aerimon::test
