// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/velocity_pressure.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aerimon::psychro {
namespace {

// Checks the velocity and velocity pressure texts for rows of bar positions, in tenths, and
// pressure texts, including ones that are not plain numbers.
TEST(CalcVelocityPressure, FromVelocityPressureAndDryBulb) {
  struct Case {
    std::int16_t velocity;
    std::int16_t dry;
    const char* pressure;
    VelocityTexts expected;
  };
  // The figures fit 0.6 v^2 * 293 / (273 + t) * p / 101.325, with 273 and not 273.15: at 40.0 and
  // 60 °C, 960 * 293 / 333 = 844.68. Text without a number counts as zero pressure, and a minus
  // sign goes before the pattern's blank.
  const Case cases[] = {
      {0, 200, "101.325", {" 0.0", " 0.00"}},
      {100, 200, "101.325", {" 10.0", " 60.00"}},  // reference state: 0.6 v^2
      {400, 0, "101.325", {" 40.0", " 1030.33"}},
      {400, 600, "101.325", {" 40.0", " 844.68"}},
      {150, 250, "101.325", {" 15.0", " 132.73"}},
      {7, 200, "101.325", {" 0.7", " 0.29"}},
      // Half the pressure halves it; twice the velocity quadruples it.
      {100, 200, "50.6625", {" 10.0", " 30.00"}},
      {200, 200, "101.325", {" 20.0", " 240.00"}},
      // The pressure is read with ValText.
      {400, 200, "abc", {" 40.0", " 0.00"}},
      {400, 200, "", {" 40.0", " 0.00"}},
      {100, 200, "101.325 kPa", {" 10.0", " 60.00"}},
      {100, 200, "-101.325", {" 10.0", "- 60.00"}},
  };
  for (const Case& c : cases) {
    // Quotes keep an empty pressure text visible in the trace.
    SCOPED_TRACE(testing::Message() << c.velocity << ", " << c.dry << ", \"" << c.pressure << '"');
    EXPECT_EQ(CalcVelocityPressure(c.velocity, c.dry, c.pressure), c.expected);
  }
}

}  // namespace
}  // namespace aerimon::psychro
