// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's functions of numbers in deg C, kPa and m/s: the calculator's
// figures on the bars' tenths, the same formulas between them, and no value
// (never undefined behaviour) for inputs no formula takes.
#include "psychro/psychrometrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace aerimon::psychro {
namespace {

// The start state's numbers, as the calculator stores them: the figures its
// labels show, unrounded.
TEST(ComputeResults, TheStartStateInNumbers) {
  const StateResults r = ComputeResults(20.0, 14.0, 10.0, 101.325);
  ASSERT_TRUE(r.relativeHumidity && r.shownRelativeHumidity && r.enthalpy && r.moisture.content &&
              r.moisture.absolute && r.dewPoint && r.velocityPressure);
  EXPECT_EQ(*r.relativeHumidity, 51.021088f);
  EXPECT_EQ(*r.shownRelativeHumidity, 51.02);
  EXPECT_NEAR(*r.enthalpy, 38.598, 5e-4);
  EXPECT_NEAR(*r.moisture.content, 0.00749367, 5e-9);
  EXPECT_NEAR(*r.moisture.absolute, 8.9175, 5e-5);
  EXPECT_EQ(*r.dewPoint, 9.6875);
  EXPECT_NEAR(*r.velocityPressure, 60.0, 1e-9);
}

// Between two tenths each figure lies between its values at them: the same
// formula, not a step to the nearer bar position.
TEST(PhysicalUnits, OffTheTenthsTheFormulasGoOnBetweenThem) {
  auto between = [](double a, double x, double b) {
    return (a <= x && x <= b) || (b <= x && x <= a);
  };
  const double low = 20.0, high = 20.1, mid = 20.05;
  EXPECT_TRUE(between(*RelativeHumidity(low, 14.0, 101.325), *RelativeHumidity(mid, 14.0, 101.325),
                      *RelativeHumidity(high, 14.0, 101.325)));
  EXPECT_TRUE(between(*RelativeHumidity(20.0, 14.0, 101.325), *RelativeHumidity(20.0, 14.05, 101.325),
                      *RelativeHumidity(20.0, 14.1, 101.325)));
  EXPECT_TRUE(between(*Enthalpy(low, 50), *Enthalpy(mid, 50), *Enthalpy(high, 50)));
  EXPECT_TRUE(between(*MoistureOfAir(low, 101.325, 50).content,
                      *MoistureOfAir(mid, 101.325, 50).content,
                      *MoistureOfAir(high, 101.325, 50).content));
  EXPECT_TRUE(between(*VelocityPressure(10.0, 20.0, 101.325), *VelocityPressure(10.05, 20.0, 101.325),
                      *VelocityPressure(10.1, 20.0, 101.325)));
  // A hair off a tenth gives (all but) the tenth's figure, not a jump.
  EXPECT_NEAR(*Enthalpy(std::nextafter(20.0, 21.0), 50), *Enthalpy(20.0, 50), 1e-9);
}

TEST(PhysicalUnits, InputsNoFormulaTakesGiveNoValue) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double t : {kNaN, kInf, -kInf, 1e300, -1e300, -300.0}) {
    SCOPED_TRACE(t);
    // Beyond the float range a kelvin value cannot be stored; below 0 K the
    // saturation pressure has no value.
    EXPECT_FALSE(RelativeHumidity(t, 14.0, 101.325));
    EXPECT_FALSE(RelativeHumidity(20.0, t, 101.325));
    EXPECT_FALSE(MoistureOfAir(t, 101.325, 50).content);
    EXPECT_FALSE(SaturationMoistureContent(t, 101.325));
    EXPECT_FALSE(ComputeResults(t, t, 10.0, 101.325).dewPoint);
  }
  for (double t : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(Enthalpy(t, 50));
  }
  EXPECT_FALSE(VelocityPressure(10.0, kNaN, 101.325));
  for (double v : {kNaN, kInf, 1e300}) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(StoredVelocity(v));
    EXPECT_FALSE(VelocityPressure(v, 20.0, 101.325));
  }
  EXPECT_FALSE(RelativeHumidity(20.0, 14.0, kNaN));
  EXPECT_FALSE(MoistureOfAir(20.0, kNaN, 50).content);
  EXPECT_FALSE(DewPoint(0.0075f, kNaN));
  EXPECT_FALSE(DewPoint(0.0f, 101.325)) << "no vapour, no dew point";
  EXPECT_FALSE(DewPoint(-0.001f, 101.325));
  EXPECT_EQ(*VelocityPressure(0.0, 20.0, 1e308), 0.0) << "still air, whatever the pressure";
}

}  // namespace
}  // namespace aerimon::psychro
