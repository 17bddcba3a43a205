// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/temperature_display.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aerimon::display {
namespace {

struct Case {
  std::int16_t position;
  TemperatureTexts expected;
};

TEST(ChangeDisplay, WritesCelsiusKelvinFahrenheitWithALeadingBlank) {
  const Case cases[] = {
      {200, {" 20.0", " 293.2", " 68.0"}},  // 293.15 rounds up
      {140, {" 14.0", " 287.2", " 57.2"}},
      {0, {" 0.0", " 273.2", " 32.0"}},
      {5, {" 0.5", " 273.7", " 32.9"}},
      // The kelvin value is the single t widened: 0.7f is 0.699999988 and
      // 0.9f 0.899999976, so these round down; 0.3f is 0.300000012.
      {7, {" 0.7", " 273.8", " 33.3"}},
      {9, {" 0.9", " 274.0", " 33.6"}},
      {3, {" 0.3", " 273.5", " 32.5"}},
      {123, {" 12.3", " 285.5", " 54.1"}},
      {250, {" 25.0", " 298.2", " 77.0"}},
      {600, {" 60.0", " 333.2", " 140.0"}},
      // Outside the bars' range (not kept ready-formatted).
      {601, {" 60.1", " 333.2", " 140.2"}},
      {-5, {"- 0.5", " 272.7", " 31.1"}},
      {-2732, {"- 273.2", "- 0.1", "- 459.8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(ChangeDisplay(c.position), c.expected);
  }
}

TEST(ScrollDisplay, WritesWithoutBlankAndKelvinOffset273) {
  const Case cases[] = {
      {0, {".0", "273.0", "32.0"}},
      {5, {".5", "273.5", "32.9"}},
      {7, {".7", "273.7", "33.3"}},
      {200, {"20.0", "293.0", "68.0"}},
      {600, {"60.0", "333.0", "140.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(ScrollDisplay(c.position), c.expected);
  }
}

}  // namespace
}  // namespace aerimon::display
