// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/zone_outline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ashrae/ashrae2017.h"

namespace aerimon::chart {
namespace {

constexpr double kPressure = 101.325;

double AtDewPoint(double dew, double pressure = kPressure) {
  const double pw = ashrae2017::SatPressure(dew);
  return ashrae2017::kMolarMassRatio * pw / (pressure - pw);
}
double AtHumidity(double dry, double rh, double pressure = kPressure) {
  const double pw = rh / 100 * ashrae2017::SatPressure(dry);
  return ashrae2017::kMolarMassRatio * pw / (pressure - pw);
}

ZoneLimits Recommended() {
  ZoneLimits zone;
  zone.dryLow = 18;
  zone.dryHigh = 27;
  zone.rhHigh = 60;
  zone.dewLow = -9;
  zone.dewHigh = 15;
  return zone;
}

bool HasPoint(const std::vector<ZonePoint>& outline, double dry, double moisture) {
  for (const ZonePoint& p : outline) {
    if (std::fabs(p.dryC - dry) < 1e-6 && std::fabs(p.moisture - moisture) < 1e-9) return true;
  }
  return false;
}

// The recommended envelope: the dew point's -9 deg C level along the bottom,
// the 60 % curve up the left side to where it meets the 15 deg C dew point,
// that level to 27 deg C.
TEST(ZoneOutline, FollowsEachLimitAndTurnsWhereTheyMeet) {
  const std::vector<ZonePoint> outline = ZoneOutline(Recommended(), kPressure, 0.030);
  ASSERT_FALSE(outline.empty());
  EXPECT_TRUE(HasPoint(outline, 18, AtDewPoint(-9)));
  EXPECT_TRUE(HasPoint(outline, 27, AtDewPoint(-9)));
  EXPECT_TRUE(HasPoint(outline, 27, AtDewPoint(15)));
  EXPECT_TRUE(HasPoint(outline, 18, AtHumidity(18, 60)));
  // The turn: 60 % of the saturation pressure is that at a dew point of 15.
  bool turn = false;
  for (const ZonePoint& p : outline) {
    if (std::fabs(0.6 * ashrae2017::SatPressure(p.dryC) - ashrae2017::SatPressure(15)) < 1e-9 &&
        std::fabs(p.moisture - AtDewPoint(15)) < 1e-9) {
      turn = true;
    }
  }
  EXPECT_TRUE(turn);
  // Every point lies within the limits.
  for (const ZonePoint& p : outline) {
    EXPECT_GE(p.dryC, 18 - 1e-9);
    EXPECT_LE(p.dryC, 27 + 1e-9);
    const double pw = kPressure * p.moisture / (ashrae2017::kMolarMassRatio + p.moisture);
    EXPECT_LE(100 * pw / ashrae2017::SatPressure(p.dryC), 60 + 1e-6);
    EXPECT_GE(*ashrae2017::DewPoint(pw), -9 - 1e-6);
    EXPECT_LE(*ashrae2017::DewPoint(pw), 15 + 1e-6);
  }
}

TEST(ZoneOutline, KeepsToTheChartAndItsPressure) {
  // Cut at the chart's top and at 60 deg C; nothing for a zone off the chart.
  ZoneLimits hot;
  hot.dryLow = 50;
  hot.dryHigh = 70;
  hot.rhLow = 50;
  for (const ZonePoint& p : ZoneOutline(hot, kPressure, 0.030)) {
    EXPECT_LE(p.dryC, 60);
    EXPECT_LE(p.moisture, 0.030 + 1e-12);
  }
  ZoneLimits freezing;
  freezing.dryHigh = -1;
  EXPECT_TRUE(ZoneOutline(freezing, kPressure, 0.030).empty());
  ZoneLimits impossible;
  impossible.rhLow = 101;
  EXPECT_TRUE(ZoneOutline(impossible, kPressure, 0.030).empty());
  // At a lower pressure the same dew point is more moisture.
  EXPECT_TRUE(HasPoint(ZoneOutline(Recommended(), 80, 0.030), 27, AtDewPoint(15, 80)));
}

}  // namespace
}  // namespace aerimon::chart
