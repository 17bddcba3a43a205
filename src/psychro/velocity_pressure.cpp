// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/velocity_pressure.h"

#include <array>
#include <cmath>

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/val_text.h"

namespace aerimon::psychro {
namespace {

constexpr NumberPattern kVelocityPattern(" 0.0");
constexpr NumberPattern kPressurePattern(" 0.00");

Caption VelocityCaption(std::int16_t velocityPosition) {
  Caption caption;
  FormatNumInto(caption, Velocity(velocityPosition), kVelocityPattern);
  return caption;
}

// The captions of the velocity bar's whole range (0.0 to 40.0 m/s), formatted
// once, on first use.
constexpr int kBarPositions = 401;

const std::array<Caption, kBarPositions>& VelocityCaptions() {
  static const std::array<Caption, kBarPositions> captions = [] {
    std::array<Caption, kBarPositions> c;
    for (int p = 0; p < kBarPositions; ++p) c[p] = VelocityCaption(static_cast<std::int16_t>(p));
    return c;
  }();
  return captions;
}

}  // namespace

float Velocity(std::int16_t velocityPosition) {
  // Every 16-bit position divided by 10 is in float range.
  return *StoreSingle(velocityPosition / 10.0);
}

double VelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition, double pressure) {
  const double speed = velocityPosition / 10.0;  // m/s
  const double squared = std::pow(speed, 2);
  // Air density relative to the reference state 101.325 kPa, 293 K, times
  // 0.6 (half the reference density), formed left to right. The offset is
  // 273 here, not 273.15. The dry bulb never makes the divisor 0 within the
  // bar's range; outside it, IEEE division gives a non-finite value that the
  // caption shows as kNoValue like the overflow of a huge pressure.
  double factor = pressure * 0.6;
  factor = factor / 101.325;
  factor = factor * 293;
  factor = factor / (dryPosition / 10.0 + 273);
  // Still air has no velocity pressure whatever the pressure, also where
  // the density factor of an absurd pressure overflowed (0 * inf is NaN).
  return squared == 0 ? 0.0 : squared * factor;  // Pa
}

VelocityTexts VelocityTextsOf(std::int16_t velocityPosition, double velocityPressure) {
  VelocityTexts texts;
  texts.velocity = velocityPosition >= 0 && velocityPosition < kBarPositions
                       ? VelocityCaptions()[velocityPosition]
                       : VelocityCaption(velocityPosition);
  // Where it overflowed, FormatNum's marker for a value that is not finite
  // is kNoValue.
  static_assert(kNoValue == " *******");
  FormatNumInto(texts.velocityPressure, velocityPressure, kPressurePattern);
  return texts;
}

VelocityTexts CalcVelocityPressure(std::int16_t velocityPosition, std::int16_t dryPosition,
                                   std::string_view pressureText) {
  return VelocityTextsOf(velocityPosition,
                         VelocityPressure(velocityPosition, dryPosition, ValText(pressureText)));
}

}  // namespace aerimon::psychro
