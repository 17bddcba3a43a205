// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/relative_humidity.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aerimon::psychro {
namespace {

struct Case {
  std::int16_t wet;
  std::int16_t dry;
  const char* pressure;
  const char* caption;
  ColourState state;
};

TEST(CalcRH, ShowsTheRelativeHumidityOrBelowZero) {
  const Case cases[] = {
      {140, 200, "101.325", " 51.02", ColourState::Valid},
      {180, 250, "101.325", " 50.21", ColourState::Valid},
      {50, 100, "101.325", " 43.53", ColourState::Valid},
      {70, 200, "101.325", " 5.28", ColourState::Valid},
      {60, 200, "101.325", "< 0", ColourState::Error},   // about -0.46
      {0, 600, "101.325", "< 0", ColourState::Error},    // about -17.27
      // The pressure is read with ValText.
      {140, 200, "95", " 52.10", ColourState::Valid},
      {140, 200, "101.325 kPa", " 51.02", ColourState::Valid},
      {140, 200, "0", " 68.36", ColourState::Valid},
      {140, 200, "", " 68.36", ColourState::Valid},
      {140, 200, "abc", " 68.36", ColourState::Valid},
      // A negative pressure raises pv above pw and is not rejected.
      {140, 200, "-300", " 119.69", ColourState::Valid},
      // Every single store (pw, pv, ps, RH) decides the last digit here: in
      // double precision it would show 90.29.
      {90, 98, "101.325", " 90.30", ColourState::Valid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wet << '/' << c.dry << " at \"" << c.pressure << '"');
    EXPECT_EQ(CalcRH(c.wet, c.dry, c.pressure), (LabelText{c.caption, c.state}));
  }
}

TEST(CalcRH, EqualBarsAreSaturatedAtEveryPosition) {
  for (std::int16_t position = 0; position <= 600; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(CalcRH(position, position, "101.325"),
              (LabelText{" 100.00", ColourState::Valid}));
  }
}

}  // namespace
}  // namespace aerimon::psychro
