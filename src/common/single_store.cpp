// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/single_store.h"

#include <cfloat>
#include <cmath>

namespace aerimon {

std::optional<float> StoreSingle(double value) {
  // Values just above FLT_MAX would round down to it under IEEE rules, but
  // C++ leaves any conversion outside [-FLT_MAX, FLT_MAX] undefined, so the
  // range is taken as that closed interval.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

std::optional<double> StoreDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace aerimon
