// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/single_store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace aerimon {
namespace {

// Checks the conversion of a double to an optional float and the finiteness check on doubles,
// where an empty optional means the value was rejected. The first test runs boundary values
// through a table; the second asserts directly. Both take their non-finite inputs from these
// constants.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(StoreSingle, KeepsTheFloatRangeAndRejectsTheRest) {
  struct Case {
    double value;
    std::optional<float> expected;
  };
  // The double just above FLT_MAX would round back to FLT_MAX if cast, so expecting nullopt there
  // means the range must be tested on the double, before narrowing.
  const Case cases[] = {
      {51.021088, 51.021088f},
      {0.7, 0.7f},
      {-17.27, -17.27f},
      {0, 0.0f},
      {1e-300, 0.0f},  // underflow is in range: it rounds to zero
      {FLT_MAX, FLT_MAX},
      {-static_cast<double>(FLT_MAX), -FLT_MAX},
      {std::nextafter(static_cast<double>(FLT_MAX), kInf), std::nullopt},
      {1e39, std::nullopt},
      {-1e39, std::nullopt},
      {DBL_MAX, std::nullopt},
      {kInf, std::nullopt},
      {-kInf, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(StoreSingle(c.value), c.expected);
  }
  EXPECT_FALSE(StoreSingle(kNaN).has_value());
}

TEST(StoreDouble, RejectsNonFinite) {
  EXPECT_EQ(StoreDouble(DBL_MAX), DBL_MAX);
  EXPECT_EQ(StoreDouble(-0.5), -0.5);
  EXPECT_FALSE(StoreDouble(kInf).has_value());
  EXPECT_FALSE(StoreDouble(-kInf).has_value());
  EXPECT_FALSE(StoreDouble(kNaN).has_value());
}

}  // namespace
}  // namespace aerimon
