// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/number_to_text.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "common/val_text.h"

namespace aerimon {
namespace {

struct Case {
  double value;
  const char* expected;
};

const Case kCases[] = {
    {101.325, "101.325"},
    {100, "100"},
    {98.5, "98.5"},
    {-5, "-5"},
    {0, "0"},
    {-0.0, "0"},
    {0.5, "0.5"},
    {-0.25, "-0.25"},
    {0.1 + 0.2, "0.3"},  // 0.30000000000000004 at 15 digits
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {123456789012345.0, "123456789012345"},
    {999999999999999.0, "999999999999999"},
    {0.00001, "0.00001"},
    {0.000012345, "0.000012345"},
    // Exponent forms at 1e15 and above and below 1e-5.
    {1e15, "1E+15"},
    {9999999999999999.0, "1E+16"},  // rounds up to 16 digits' worth
    {1.5e-7, "1.5E-07"},
    {0.0000099999, "9.9999E-06"},
    {-2.5e20, "-2.5E+20"},
    {1e100, "1E+100"},
    {DBL_MAX, "1.79769313486232E+308"},
    {4.9406564584124654e-324, "4.94065645841247E-324"},
};

TEST(NumberToText, WritesFifteenSignificantDigits) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(NumberToText(c.value), c.expected);
  }
}

TEST(NumberToText, ValTextReadsItBack) {
  // The pressure box is written by NumberToText and read by ValText: the
  // text must read back as the same 15-digit value, including exponents.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    const double back = ValText(NumberToText(c.value));
    EXPECT_EQ(NumberToText(back), c.expected);
  }
  EXPECT_EQ(ValText(NumberToText(101.325)), 101.325);
  EXPECT_EQ(ValText(NumberToText(1.5e-7)), 1.5e-7);
}

}  // namespace
}  // namespace aerimon
