// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule between twips and pixels: a half pixel goes away from zero,
// and a half twip of a centring is carried into that rounding unchanged.
#include <gtest/gtest.h>

#include "window/twips.h"

namespace aerimon::window {
namespace {

TEST(Twips, PixelsAndBack) {
  EXPECT_EQ(PixelsToTwips(412), 6180.0f);
  EXPECT_EQ(PixelsToTwips(-5), -75.0f);
  struct Case {
    float twips;
    int pixels;
  } const cases[] = {
      {0, 0}, {15, 1}, {7.4f, 0}, {7.5f, 1}, {4717.5f, 315}, {4702.5f, 314},
      {-7.5f, -1}, {-7.4f, 0}, {-712.5f, -48}, {-90, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(TwipsToPixels(c.twips), c.pixels);
  }
}

}  // namespace
}  // namespace aerimon::window
