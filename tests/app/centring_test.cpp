// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/centring.h"

namespace aerimon::app {
namespace {

TEST(Centring, OuterFrameOnTheScreenTopThenLeft) {
  struct Case {
    const char* what;
    float screenWidth, screenHeight, outerWidth, outerHeight;  // twips
    // The rows are filled by position: top comes before left here, but after it in the next test.
    float top, left;                                           // twips
  } const cases[] = {
      {"main window on 1280x1024", 19200, 15360, 6180, 5925, 4717.5f, 6510},
      {"even differences", 19200, 15360, 6000, 6000, 4680, 6600},
      {"a half twip is kept", 15, 16, 0, 1, 7.5f, 7.5f},
      {"exactly the screen", 12000, 9000, 12000, 9000, 0, 0},
      {"wider than the screen", 6000, 9000, 6180, 5925, 1537.5f, -90},
      {"taller than the screen", 19200, 4500, 6180, 5925, -712.5f, 6510},
      {"larger both ways", 4500, 3000, 6180, 5925, -1462.5f, -840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TwipsPlace place = CentreOnScreen(c.screenWidth, c.screenHeight, c.outerWidth, c.outerHeight);
    EXPECT_EQ(place.top, c.top);
    EXPECT_EQ(place.left, c.left);
  }
}

// In the first row the left is 6510 + (6180 - 4260) / 2 = 7470 and the top 4725 + (5925 - 2490) /
// 2 = 6442.5.
TEST(Centring, DialogOverTheMainWindowWhereverItStands) {
  struct Case {
    const char* what;
    float ownerLeft, ownerTop, ownerWidth, ownerHeight;  // twips
    float width, height;                                 // twips
    float left, top;                                     // twips
  } const cases[] = {
      {"centred main window", 6510, 4725, 6180, 5925, 4260, 2490, 7470, 6442.5f},
      {"after a move", 0, 0, 6180, 5925, 4260, 2490, 960, 1717.5f},
      {"partly off the screen", -3000, -1500, 6180, 5925, 4260, 2490, -2040, 217.5f},
      {"off to the right and below", 30000, 20000, 6180, 5925, 4260, 2490, 30960, 21717.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TwipsPlace place = CentreOverWindow(c.ownerLeft, c.ownerTop, c.ownerWidth, c.ownerHeight,
                                              c.width, c.height);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
  }
}

}  // namespace
}  // namespace aerimon::app
