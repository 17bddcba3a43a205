// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "common/inline_text.h"

namespace aerimon::display {

// The colour state of a result label. Neutral is light yellow with black
// text, valid light green with black text, error blue with white text.
// AsCreated is the neutral background as the window creates its labels,
// with the text in the system's window-text colour: the calculations only
// ever put a label into one of the other three.
enum class ColourState { AsCreated, Neutral, Valid, Error };

// A caption held in place (64 bytes with its length). Every caption with
// colour states fits in 63 characters: a single-precision result through its
// pattern (at most a sign, the pattern and 39 integer digits), the dew point
// (its search keeps it within a few thousand degrees) and the markers.
using Caption = InlineText<63>;
// A double-precision result of any finite magnitude through a pattern of up
// to ten characters (the enthalpy, the velocity pressure).
using WideCaption = InlineText<320>;

// What a result label with colour states shows.
struct LabelText {
  Caption caption;
  ColourState state;
  friend bool operator==(const LabelText&, const LabelText&) = default;
};

// Shown where a value is below zero (relative humidity, moisture).
inline constexpr std::string_view kBelowZero = "< 0";
// Shown where there is no value: no dew point, or a result that cannot be
// computed for the inputs (a division by zero, an overflow, no convergence).
inline constexpr std::string_view kNoValue = " *******";

}  // namespace aerimon::display
