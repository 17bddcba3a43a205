// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/enthalpy.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aerimon::psychro {
namespace {

TEST(CalcEnthalpy, FromTheDryBulbAndTheDisplayedHumidity) {
  struct Case {
    std::int16_t dry;
    const char* humCaption;
    const char* expected;
  };
  const Case cases[] = {
      {200, " 51.02", " 38.60"},   // below 57: 38.965 less 0.3668
      {300, " 50.00", " 63.91"},   // middle rule: 62.965 raised
      {200, " 100.00", " 57.70"},  // 57.606 just above 57
      {600, " 100.00", " 463.36"}, // 408.36 plus 55
      {0, " 100.00", " 9.90"},
      // No vapour: h is t before its correction, -1.159322 after it.
      {0, "< 0", "- 1.16"},
      {0, " 0.00", "- 1.16"},
      {200, "< 0", " 19.25"},
      // The caption is read with ValText: only its leading number counts.
      {200, " 51.02 %", " 38.60"},
      // Beyond 760 mmHg of vapour the quotient turns negative and the steps
      // go on as they stand.
      {200, " 4291.13", "- 2755033298.81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << " with \"" << c.humCaption << '"');
    EXPECT_EQ(CalcEnthalpy(c.dry, c.humCaption), c.expected);
  }
}

}  // namespace
}  // namespace aerimon::psychro
