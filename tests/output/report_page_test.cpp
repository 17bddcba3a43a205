// SPDX-License-Identifier: GPL-3.0-or-later
// Where the report's title starts: centred by the window-font width, in
// single precision, and never from a width that cannot be stored.
#include "output/report_page.h"

#include <gtest/gtest.h>

#include <limits>

namespace aerimon::output {
namespace {

TEST(TitleStart, CentresByTheGivenWidthInSinglePrecision) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double pageWidth, titleWidth;  // twips
    float start;                   // twips
  };
  const Case cases[] = {
      {"A4 printable width", 11340.0, 1710.0, 4815.0f},
      // 11905.5118 and 1234.56 are stored as singles first; their half
      // difference is a tie between two singles and goes to the even one.
      {"both widths stored as singles", 11905.5118, 1234.56, 5335.4755859375f},
      {"title wider than the page", 1000.0, 3000.0, -1000.0f},
      {"page width beyond single range", 1e39, 1710.0, 0.0f},
      {"infinite title width", 11340.0, kInf, 0.0f},
      {"title width not a number", 11340.0, kNaN, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleStart(c.pageWidth, c.titleWidth), c.start);
  }
}

}  // namespace
}  // namespace aerimon::output
