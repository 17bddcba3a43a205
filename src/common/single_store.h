// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cfloat>
#include <cmath>
#include <optional>

namespace aerimon {

// Stores a double-precision intermediate in single precision, as the
// calculations do at their float stores. Converting a double outside the
// float range is undefined in C++, so such a value, an infinity or a NaN
// gives no value: the caller shows that the result cannot be computed.
// Values just above FLT_MAX would round down to it under IEEE rules, but
// the range is taken as the closed interval [-FLT_MAX, FLT_MAX].
// (Inline: the calculations make a dozen such stores per state.)
inline std::optional<float> StoreSingle(double value) {
  // One comparison: false for a NaN, an infinity and anything beyond FLT_MAX.
  if (!(std::fabs(value) <= static_cast<double>(FLT_MAX))) return std::nullopt;
  return static_cast<float>(value);
}

// A double store: the value must be finite to go on.
inline std::optional<double> StoreDouble(double value) {
  // One comparison: false for a NaN and an infinity.
  if (!(std::fabs(value) <= DBL_MAX)) return std::nullopt;
  return value;
}

}  // namespace aerimon
