// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace aerimon::psychro {

// The colour state a result label is put into. Neutral is light yellow with
// black text, valid light green with black text, error blue with white text.
enum class ColourState { Neutral, Valid, Error };

// What a procedure writes into a result label that has colour states.
struct LabelText {
  std::string caption;
  ColourState state;
  friend bool operator==(const LabelText&, const LabelText&) = default;
};

// Shown where a value is below zero (relative humidity, moisture).
inline constexpr std::string_view kBelowZero = "< 0";
// Shown where there is no value: no dew point, or a result that cannot be
// computed for the inputs (a division by zero, an overflow, no convergence).
inline constexpr std::string_view kNoValue = " *******";

}  // namespace aerimon::psychro
