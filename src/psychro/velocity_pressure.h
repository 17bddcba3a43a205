// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace aerimon::psychro {

// Captions of lblVelocity (" 0.0", m/s) and lblVelPress (" 0.00", Pa).
struct VelocityTexts {
  std::string velocity;
  std::string velocityPressure;  // kNoValue where it overflows
  friend bool operator==(const VelocityTexts&, const VelocityTexts&) = default;
};

VelocityTexts CalcVelocityPressure(std::int16_t velocityPosition,  // tenths of m/s
                                   std::int16_t dryPosition,       // tenths of deg C
                                   std::string_view pressureText); // kPa
}  // namespace aerimon::psychro
