// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>

#include "display/label_text.h"

namespace aerimon::psychro {

// The velocity (m/s) of a velocity bar position (tenths of m/s), stored in
// single precision as lblVelocity shows it.
float Velocity(std::int16_t velocityPosition);

// Velocity pressure (Pa) of air at that velocity whose density follows the
// pressure (kPa, as ValText reads the pressure box) and the dry bulb (bar
// position, tenths of a degree Celsius), from the reference state
// 101.325 kPa and 293 K. Not finite where an absurd pressure overflows.
double VelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition, double pressure);

// Captions of lblVelocity (" 0.0", m/s) and lblVelPress (" 0.00", Pa).
struct VelocityTexts {
  Caption velocity;
  WideCaption velocityPressure;  // kNoValue where it overflows
  friend bool operator==(const VelocityTexts&, const VelocityTexts&) = default;
};

VelocityTexts VelocityTextsOf(std::int16_t velocityPosition, double velocityPressure);

VelocityTexts CalcVelocityPressure(std::int16_t velocityPosition,  // tenths of m/s
                                   std::int16_t dryPosition,       // tenths of deg C
                                   std::string_view pressureText); // kPa
}  // namespace aerimon::psychro
