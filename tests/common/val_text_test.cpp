// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/val_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <string>

namespace aerimon {
namespace {

struct Case {
  const char* text;
  double expected;
};

TEST(ValText, ReadsTheLeadingNumber) {
  const Case cases[] = {
      {" 51.02", 51.02},
      {"98.5 kPa", 98.5},
      {"< 0", 0},
      {"", 0},
      {"abc", 0},
      {"101.325", 101.325},
      {"-300", -300},
      {"+7", 7},
      {"-.5", -0.5},
      {".25", 0.25},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"12abc", 12},
      {" *******", 0},
      // Blanks, tabs and line feeds are skipped wherever they stand.
      {"1 2", 12},
      {"\t- 1 . 5\n", -1.5},
      // A carriage return is none of them: it ends the number.
      {"1\r\n2", 1},
      {"\r5", 0},
      {"1e 3", 1000},
      // An exponent needs a digit after E and its sign; otherwise the number
      // ends before the E.
      {"1e", 1},
      {"1E+", 1},
      {"2e-x", 2},
      {"1.5E3", 1500},
      {"1.5e-3", 0.0015},
      {"1E+15", 1e15},
      {"1.5E-07", 1.5e-7},
      {"+", 0},
      {"-", 0},
      {".", 0},
      {"-.", 0},
      {".e5", 0},
      // Out of range: the largest finite double, or zero.
      {"1e400", DBL_MAX},
      {"-1e400", -DBL_MAX},
      {"1e-400", 0},
      {"0.0001e-320", 0},
      {"4e-320", 4e-320},
      {"1.79769313486232E+308", DBL_MAX},
      {"1e99999999999999999999", DBL_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValText(c.text), c.expected);
  }
}

TEST(ValText, RoundsCorrectly) {
  // Decimal texts that lie very close to a halfway point between two
  // doubles: a naive digit-by-digit accumulation gets them wrong.
  EXPECT_EQ(ValText("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(ValText("2.2250738585072011e-308"), 2.2250738585072011e-308);
  EXPECT_EQ(ValText("0.1"), 0.1);
  EXPECT_EQ(ValText("1 0 1 . 3 2 5"), 101.325);
}

TEST(ValText, LongTextsTakeLinearTime) {
  struct Long {
    std::string text;
    double expected;
  };
  const Long cases[] = {
      {std::string(100000, '1'), DBL_MAX},
      {"0." + std::string(100000, '0') + "1", 0},
      {"1." + std::string(100000, '0'), 1},
      {std::string(100000, ' ') + "3", 3},
      {"1e" + std::string(100000, '9'), DBL_MAX},
      {"1e-" + std::string(100000, '9'), 0},
      {std::string(50000, '1') + "e-49990", 1.111111111111111e9},
  };
  const auto start = std::chrono::steady_clock::now();
  for (const Long& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    const double value = ValText(c.text);
    if (c.expected > 1e9 && c.expected < 1e10) {
      EXPECT_NEAR(value, c.expected, 1.0);
    } else {
      EXPECT_EQ(value, c.expected);
    }
  }
  // A generous bound: quadratic work on these texts takes seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace aerimon
