// SPDX-License-Identifier: GPL-3.0-or-later
#include "ashrae/ashrae2017.h"

#include <gtest/gtest.h>

#include <cmath>

namespace aerimon::ashrae2017 {
namespace {

constexpr const char* kEquations = "Hyland-Wexler eqs 5 and 6, evaluated";
constexpr const char* kTable =
    "ASHRAE Handbook - Fundamentals 2017, ch. 1, Table 3 (IAPWS formulation)";

// The handbook's table of the standard atmosphere (Table 1), to its three
// decimals.
TEST(StandardAtmospherePressure, MatchesTheHandbookTable) {
  const struct {
    double altitude, pressure;
  } table[] = {{-500, 107.478}, {0, 101.325}, {500, 95.461}, {1000, 89.875},
               {2000, 79.495}, {5000, 54.020}};
  for (const auto& row : table) {
    EXPECT_NEAR(*StandardAtmospherePressure(row.altitude), row.pressure, 0.0005) << row.altitude;
  }
  EXPECT_FALSE(StandardAtmospherePressure(50000));
}

TEST(SatPressure, MatchesTheEquationsAndTheHandbookTable) {
  struct Case {
    double celsius;
    double kpa;
    double relativeTolerance;
    const char* source;
  };
  // The equations' own values to the digits given; the table, computed by
  // a more exact formulation, agrees with the equations to about 0.03 %.
  const Case cases[] = {
      {0.01, 0.61166, 1e-5, kEquations},  {20, 2.3388, 3e-5, kEquations},
      {40, 7.3835, 2e-5, kEquations},     {60, 19.944, 3e-5, kEquations},
      {-10, 0.25990, 2e-5, kEquations},   {-30, 0.03801, 3e-4, kTable},
      {-20, 0.10326, 3e-4, kTable},       {0, 0.61115, 3e-4, kTable},
      {5, 0.87260, 3e-4, kTable},         {10, 1.2282, 3e-4, kTable},
      {15, 1.7058, 3e-4, kTable},         {20, 2.3393, 3e-4, kTable},
      {25, 3.1699, 3e-4, kTable},         {30, 4.2470, 3e-4, kTable},
      {40, 7.3849, 3e-4, kTable},         {50, 12.352, 3e-4, kTable},
      {60, 19.946, 3e-4, kTable},         {80, 47.416, 3e-4, kTable},
      {100, 101.42, 3e-4, kTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.celsius << " deg C, " << c.source);
    EXPECT_NEAR(SatPressure(c.celsius), c.kpa, c.kpa * c.relativeTolerance);
  }
}

TEST(SatPressure, IceBelowTheTriplePointWaterFromIt) {
  // Over ice the pressure is lower than over supercooled water; at the
  // triple point the two equations meet to within a few parts in 1e5.
  const double belowIce = SatPressure(0.0099999);
  const double atWater = SatPressure(0.01);
  EXPECT_LT(belowIce, atWater);
  EXPECT_NEAR(belowIce, atWater, atWater * 1e-4);
}

TEST(Figures, MatchTheHandbookEquationsForAStateTable) {
  struct Case {
    double dry, wet, pressure;
    double rh, w, h, td;
  };
  // 20/14 at standard pressure: the figures the equations give by hand.
  // Saturated states: relative humidity 100 %, dew point at the dry bulb,
  // humidity ratio the saturation humidity ratio.
  const Case cases[] = {
      {20, 14, 101.325, 51.56, 0.007491, 39.13, 9.73},
      {30, 30, 101.325, 100.0, 0.027203, 99.73, 30.00},
      {60, 60, 101.325, 100.0, 0.152417, 458.57, 60.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << "/" << c.wet << "/" << c.pressure);
    const Figures f = ComputeFigures(c.dry, c.wet, c.pressure);
    ASSERT_TRUE(f.relativeHumidity && f.moistureContent && f.enthalpy && f.dewPoint &&
                f.absoluteHumidity);
    EXPECT_NEAR(*f.relativeHumidity, c.rh, 0.005);
    EXPECT_NEAR(*f.moistureContent, c.w, 5e-7);
    EXPECT_NEAR(*f.enthalpy, c.h, 0.005);
    EXPECT_NEAR(*f.dewPoint, c.td, 0.005);
  }
}

TEST(Figures, AbsoluteHumidityIsVapourMassPerMoistAirVolume) {
  const Figures f = ComputeFigures(20, 14, 101.325);
  const double v = SpecificVolume(20, *f.moistureContent, 101.325);
  EXPECT_NEAR(v, 0.8405, 0.0001);  // m3/kg: 0.287042 * 293.15 * 1.012044 / 101.325
  EXPECT_DOUBLE_EQ(*f.absoluteHumidity, 1000 * *f.moistureContent / v);
}

TEST(DewPoint, InvertsTheSaturationPressureOverWaterAndIce) {
  for (double t = -99.5; t < 200; t += 2.25) {
    SCOPED_TRACE(t);
    const auto td = DewPoint(SatPressure(t));
    ASSERT_TRUE(td);
    EXPECT_NEAR(*td, t, 1e-8);
  }
}

TEST(DewPoint, NoneOutsideTheEquationsRange) {
  const double cases[] = {0.0, -1.0, SatPressure(-101) / 2, SatPressure(201) * 2,
                          std::nan(""), INFINITY};
  for (double pw : cases) {
    SCOPED_TRACE(pw);
    EXPECT_FALSE(DewPoint(pw));
  }
}

TEST(Figures, NoneWhereTheStateHasNoFigures) {
  struct Case {
    double dry, wet, pressure;
    const char* why;
  };
  const Case cases[] = {
      {60, 0, 101.325, "wet bulb too low: negative humidity ratio"},
      {20, 14, 0, "no pressure"},
      {20, 14, -5, "negative pressure"},
      {40, 30, 4.0, "pressure below the saturation pressure at the wet bulb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Figures f = ComputeFigures(c.dry, c.wet, c.pressure);
    EXPECT_FALSE(f.relativeHumidity || f.enthalpy || f.absoluteHumidity ||
                 f.moistureContent || f.dewPoint);
  }
}

TEST(HumidityRatio, WetBulbBelowFreezingUsesTheIceEquation) {
  // eq 35 at t* = -5, by hand: Ws* over ice at -5 deg C, then
  // ((2830 - 0.24 t*) Ws* - 1.006 (t - t*)) / (2830 + 1.86 t - 2.1 t*).
  const double wsWet = *SatHumidityRatio(-5, 101.325);
  const double expected = ((2830 + 1.2) * wsWet - 1.006 * 3) / (2830 - 3.72 + 10.5);
  EXPECT_DOUBLE_EQ(*HumidityRatioFromWetBulb(-2, -5, 101.325), expected);
}

}  // namespace
}  // namespace aerimon::ashrae2017
