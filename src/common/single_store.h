// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

namespace aerimon {

// Stores a double-precision intermediate in single precision, as the
// calculations do at their float stores. Converting a double outside the
// float range is undefined in C++, so such a value, an infinity or a NaN
// gives no value: the caller shows that the result cannot be computed.
std::optional<float> StoreSingle(double value);

// A double store: the value must be finite to go on.
std::optional<double> StoreDouble(double value);

}  // namespace aerimon
