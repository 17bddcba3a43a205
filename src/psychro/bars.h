// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's scroll bars: where the temperatures and the velocity are
// set, in tenths of their unit. A position p stands for the value p / 10;
// the ranges below are the bars' own, defined here once.
#include <cstdint>

namespace aerimon::psychro {

struct BarRange {
  std::int16_t minimum;
  std::int16_t maximum;
  constexpr bool Holds(int position) const { return position >= minimum && position <= maximum; }
  constexpr int Positions() const { return maximum - minimum + 1; }
};

// The dry-bulb and wet-bulb bars: 0.0 to 60.0 degrees Celsius.
inline constexpr BarRange kTemperatureBar{0, 600};  // tenths of deg C
// The velocity bar: 0.0 to 40.0 m/s.
inline constexpr BarRange kVelocityBar{0, 400};  // tenths of m/s

// The value a position stands for, in the bar's unit.
constexpr double BarValue(std::int16_t position) { return position / 10.0; }

// The position of the temperature bar whose value is exactly `celsius`
// (celsius == BarValue(p)), or -1 where there is none (a value off the
// tenths, outside the bar's range, or not a number). The calculations keep
// values they need at every bar position in tables indexed by it; for such
// a temperature the table gives the very bits the formula does.
inline int TemperatureBarIndex(double celsius) {
  const double tenths = celsius * 10;
  if (!(tenths >= kTemperatureBar.minimum && tenths <= kTemperatureBar.maximum)) return -1;
  const int position = static_cast<int>(tenths + 0.5);
  return position / 10.0 == celsius ? position : -1;
}

}  // namespace aerimon::psychro
