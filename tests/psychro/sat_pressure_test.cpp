// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/sat_pressure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace aerimon::psychro {
namespace {

TEST(SatPressure, MatchesTheReferenceTable) {
  struct Case {
    double kelvin;
    double kpa;        // as the table gives it
    double tolerance;  // half a unit of its last shown digit
  };
  const Case cases[] = {
      {273.15, 0.6103, 0.00005},
      {293.15, 2.3355, 0.00005},
      {333.15, 19.911, 0.0005},
      {373.15, 101.30, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kelvin);
    EXPECT_NEAR(SatPressure(c.kelvin), c.kpa, c.tolerance);
  }
}

TEST(SatPressure, RisesSteadilyOverTheSearchRange) {
  // The dew-point search relies on it: each phase ends at one crossing.
  double previous = SatPressure(173.15);
  for (double kelvin = 173.25; kelvin < 373.2; kelvin += 0.1) {
    const double p = SatPressure(kelvin);
    ASSERT_GT(p, previous) << kelvin;
    previous = p;
  }
}

TEST(SatPressure, OneCoefficientServesTheWetBulbEvaluation) {
  // The wet-bulb evaluation forms its coefficient as 10^-3 * 2.4804 at run
  // time; it must be the same double as the literal the formula uses.
  const volatile double exponent = -3;
  EXPECT_EQ(std::pow(10.0, exponent) * 2.4804, 0.0024804);
}

TEST(Log10, IsTheCommonLogarithm) {
  EXPECT_NEAR(Log10(1000.0), 3.0, 1e-15);
  EXPECT_NEAR(Log10(293.15), 2.467089, 1e-6);
  EXPECT_EQ(Log10(1.0), 0.0);
}

}  // namespace
}  // namespace aerimon::psychro
