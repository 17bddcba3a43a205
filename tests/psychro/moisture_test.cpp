// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/moisture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace aerimon::psychro {
namespace {

TEST(FindDewPoint, WalksTheGridOfShrinkingSteps) {
  struct Case {
    std::int16_t dry;
    double rh;  // %, as shown
    double td;  // exactly, a multiple of 5 / 4^n
    int evaluations;
  };
  const Case cases[] = {
      // 5, 10 | 8.75 | 9.0625 ... 10 | 9.921875 ... 9.6875
      {200, 51.02, 9.6875, 11},
      {200, 100, 20, 4},
      {0, 100, 0, 10},
      {600, 100, 59.6875, 16},
      {0, 5, -35.234375, 41},
      {200, 0.01, -75.234375, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << " with " << c.rh << " %");
    const std::optional<float> g = MoistureOfAir(c.dry / 10.0, 101.325, c.rh).content;
    ASSERT_TRUE(g.has_value());
    const DewPointSearch search = FindDewPoint(VapourPressureForDewPoint(101.325, *g));
    EXPECT_TRUE(search.found);
    EXPECT_EQ(search.td, c.td);
    EXPECT_EQ(search.evaluations, c.evaluations);
  }
}

TEST(FindDewPoint, DefaultStateVapourPressure) {
  const std::optional<float> g = MoistureOfAir(20.0, 101.325, 51.02).content;
  ASSERT_TRUE(g.has_value());
  EXPECT_NEAR(VapourPressureForDewPoint(101.325, *g), 1.202324, 5e-7);
  // The rounded figure gives the same search.
  const DewPointSearch search = FindDewPoint(1.202324);
  EXPECT_TRUE(search.found);
  EXPECT_EQ(search.td, 9.6875);
  EXPECT_EQ(search.evaluations, 11);
}

TEST(FindDewPoint, EndsForEveryVapourPressure) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double pv;  // kPa
    bool found;
    int maxEvaluations;
  };
  const Case cases[] = {
      // No dew point without vapour: no evaluation at all (pv 0 would
      // divide by zero, a negative pv walk down to 0 K).
      {0, false, 0},
      {-0.0, false, 0},
      {-1, false, 0},
      {-kInf, false, 0},
      {kInf, false, 0},
      {std::numeric_limits<double>::quiet_NaN(), false, 0},
      // Far above any real air: the search runs out of evaluations.
      {1e298, false, kMaxDewPointEvaluations},
      {DBL_MAX, false, kMaxDewPointEvaluations},
      // Close to 0 K the pressure changes too fast for the 1 % band before
      // the step gets lost in td; the bound ends it.
      {DBL_TRUE_MIN, false, kMaxDewPointEvaluations},
      // Extreme but found.
      {1e-30, true, 400},
      {1e30, true, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pv);
    const DewPointSearch search = FindDewPoint(c.pv);
    EXPECT_EQ(search.found, c.found);
    EXPECT_LE(search.evaluations, c.maxEvaluations);
    if (c.maxEvaluations == 0) {
      EXPECT_EQ(search.evaluations, 0);
    }
  }
}

}  // namespace
}  // namespace aerimon::psychro
