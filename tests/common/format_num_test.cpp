// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/format_num.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace aerimon {
namespace {

// One value written with one pattern; Number is the precision it is stored in.
template <typename Number>
struct Case {
  Number value;
  const char* pattern;
  const char* expected;
};

template <typename Number, std::size_t N>
void ExpectFormatted(const Case<Number> (&cases)[N]) {
  for (const Case<Number>& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with \"" << c.pattern << '"');
    EXPECT_EQ(FormatNum(c.value, c.pattern), c.expected);
    // The same through the pattern read once, into a buffer and an inline text.
    const NumberPattern pattern(c.pattern);
    std::string buffer(pattern.MaxLength(sizeof(Number) == sizeof(float)), '\0');
    buffer.resize(FormatNumTo(buffer.data(), c.value, pattern));
    EXPECT_EQ(buffer, c.expected);
    InlineText<400> text;
    FormatNumInto(text, c.value, pattern);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(FormatNum, DoubleRoundsItsFifteenDigitsHalvesAwayFromZero) {
  const Case<double> cases[] = {
      // 293.15 is 293.149999999999977 in binary; its 15 digits end in 5.
      {293.15, " ##0.0", " 293.2"},
      {287.15, " ##0.0", " 287.2"},
      {273.15, " ##0.0", " 273.2"},
      {0.125, " 0.00", " 0.13"},
      {-0.125, " 0.00", "- 0.13"},
      {2.675, " 0.00", " 2.68"},  // binary 2.67499999999999982
      {1.0000000000000049, " 0.00", " 1.00"},
      // Carries through every digit.
      {9.995, " 0.00", " 10.00"},
      {99.95, " 0.0", " 100.0"},
      {0.999995, " 0.00000", " 1.00000"},
      {0.006, " 0.00", " 0.01"},
      {0.004, " 0.00", " 0.00"},
      {0.0049999, " 0.00", " 0.00"},
      {0.005, " 0.00", " 0.01"},
      {1e-20, " 0.00", " 0.00"},
      // Integer digits: all of them, at least the '0' placeholders.
      {38.6, " 0.00", " 38.60"},
      {1030.3323, " 0.00", " 1030.33"},
      {123456.789, "###.0", "123456.8"},
      {0.5, "###.0", ".5"},
      {0, "###.0", ".0"},
      {0.04, "###.0", ".0"},
      {0.96, "###.0", "1.0"},
      {0.5, " ##0.0", " 0.5"},
      {0, " 0.00000", " 0.00000"},
      {25, "##0.0", "25.0"},
      {12.34, "##0.0", "12.3"},
      {12.35, "##0.0", "12.4"},  // 12.3499999999999996 has 15 digits 12.3500...
      {75, "##0.0", "75.0"},
      // Negatives: '-' ahead of the pattern's literal characters.
      {-1.159322, " 0.00", "- 1.16"},
      {-35.234375, " 0.00", "- 35.23"},
      {-5, "##0.0", "-5.0"},
      {-0.5, "###.0", "-.5"},
      // A negative value that rounds to zero is written without its sign.
      {-0.004, " 0.00", " 0.00"},
      {-0.0, " 0.00", " 0.00"},
      {-0.04, "###.0", ".0"},
      // Large values write all their digits: 15 significant, then zeros.
      {1e20, " 0.0", " 100000000000000000000.0"},
      {123456789012345678.0, " 0.00", " 123456789012346000.00"},
      // A binary value exactly halfway at the fifteenth digit: the first
      // step rounds the exact value, ties to even, like to_chars.
      {123456789012344.5, " 0.0", " 123456789012344.0"},
      {123456789012345.5, " 0.0", " 123456789012346.0"},
      {0.99999999999999994, " 0.00", " 1.00"},
      // '#' after the point: written only where the digit is not a
      // trailing zero.
      {1.5, "0.0#", "1.5"},
      {1.25, "0.0#", "1.25"},
      {2, "0.##", "2."},
  };
  ExpectFormatted(cases);
}

// FormatNum's rule written out on the digit string: the value's exact 15 (7)
// significant digits from std::to_chars, then halves away from zero at
// `decimals` places; the shown integer, without sign.
template <typename Number>
unsigned long long ShownByDigits(Number value, int decimals) {
  char text[64];
  const int significant = sizeof(Number) == sizeof(float) ? 7 : 15;
  const auto end = std::to_chars(text, text + sizeof text, std::fabs(value),
                                 std::chars_format::scientific, significant - 1).ptr;
  std::string digits;
  const char* e = text;
  for (; e != end && *e != 'e'; ++e) {
    if (*e != '.') digits += *e;
  }
  const int exponent = std::stoi(std::string(e + 1, static_cast<const char*>(end)));
  // digits * 10^(exponent - significant + 1); keep the digits up to the decimal.
  const int keep = exponent + 1 + decimals;
  if (keep < 0) return 0;
  unsigned long long shown = 0;
  for (int i = 0; i < keep; ++i) shown = shown * 10 + (i < significant ? digits[i] - '0' : 0);
  if (keep < significant && digits[keep] >= '5') ++shown;
  return shown;
}

// Values on either side of a half of the last decimal, a few units in the
// last place off it, and far from it: the shown digits are the digit
// string's, whichever route the formatter takes.
TEST(FormatNum, NearAHalfOfTheLastDecimalTheDigitsDecide) {
  int compared = 0;
  for (int decimals : {1, 2, 5}) {
    const double unit = std::pow(10.0, -decimals);
    for (double base : {0.0, 1.0, 19.0, 38.0, 463.0, 4567.0, 99999.0}) {
      for (int k = 0; k < 40; ++k) {
        const double half = base + (k + 0.5) * unit;
        double below = half, above = half;
        for (int step = 0; step < 6; ++step) {
          for (double v : {below, above, half + 0.17 * unit, half - 0.31 * unit}) {
            unsigned long long shown = 0;
            ASSERT_TRUE(ShownScaledInteger(v, decimals, shown));
            EXPECT_EQ(shown, ShownByDigits(v, decimals)) << v << " at " << decimals;
            const float f = static_cast<float>(v);
            ASSERT_TRUE(ShownScaledInteger(f, decimals, shown));
            EXPECT_EQ(shown, ShownByDigits(f, decimals)) << f << "f at " << decimals;
            ++compared;
          }
          below = std::nextafter(below, -1.0);
          above = std::nextafter(above, 1e9);
        }
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

TEST(FormatNum, DoubleUpToTheLargestWritesEveryDigit) {
  const std::string text = FormatNum(DBL_MAX, " 0.00");
  EXPECT_EQ(text, " 179769313486232" + std::string(294, '0') + ".00");
  EXPECT_EQ(FormatNum(1e308, "##0.0"), "1" + std::string(308, '0') + ".0");
}

TEST(FormatNum, FloatRoundsItsSevenDigits) {
  const Case<float> cases[] = {
      {51.021088f, " 0.00", " 51.02"},
      {0.7f, " ##0.0", " 0.7"},
      // 0.00749367f: 7 digits 7.493670e-3.
      {0.00749367f, " 0.00000", " 0.00749"},
      {8.9175f, " 0.00", " 8.92"},  // float 8.91749954..., 7 digits 8.917500
      {100.0f, " 0.00", " 100.00"},
      {-17.27f, " 0.00", "- 17.27"},
      {0.25f, "###.0", ".3"},
      {273.0f, "###.0", "273.0"},
      {32.0f, "###.0", "32.0"},
      {9.995f, " 0.00", " 10.00"},  // 9.99499988..., 7 digits 9.995000
      {FLT_MAX, " 0.0", " 340282300000000000000000000000000000000.0"},
      {1234566.5f, " 0.0", " 1234566.0"},
      {1234567.5f, " 0.0", " 1234568.0"},
      {1e-20f, " 0.00", " 0.00"},
  };
  ExpectFormatted(cases);
}

TEST(FormatNum, TheOverloadFollowsTheStoredPrecision) {
  // The same number gives different texts from a float and from a double:
  // 0.7f widened is 0.699999988079071, which a double's 15 digits keep.
  EXPECT_EQ(FormatNum(static_cast<double>(0.7f) + 273.15, " ##0.0"), " 273.8");
  EXPECT_EQ(FormatNum(static_cast<float>(0.7f + 273.15), " ##0.0"), " 273.9");
  // 0.125f and a float just below it with 7 digits 0.1250000.
  EXPECT_EQ(FormatNum(std::nextafter(0.125f, 0.0f), " 0.00"), " 0.13");
  EXPECT_EQ(FormatNum(std::nextafter(0.125, 0.0), " 0.00"), " 0.13");
  EXPECT_EQ(FormatNum(0.12499999999999, " 0.00"), " 0.12");
}

// The shown integer is the display's digits without the point: what the
// calculations read back from a caption.
TEST(ShownScaledInteger, IsTheDisplayedDigits) {
  struct Case {
    double value;
    bool single;
    int decimals;
    unsigned long long shown;
  };
  const Case cases[] = {
      {51.021088, true, 2, 5102},
      {0.005, false, 2, 1},
      {-0.125, false, 2, 13},  // without its sign
      {9.995, false, 2, 1000},
      {293.15, false, 1, 2932},
      {0.0049999, false, 2, 0},
      {0.0, false, 5, 0},
      {1e-30, true, 2, 0},
      {90071992547409.91, false, 2, 9007199254740990},  // 15 digits: ...409.9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << (c.single ? "f" : "") << " at " << c.decimals);
    unsigned long long shown = 99;
    const bool got = c.single ? ShownScaledInteger(static_cast<float>(c.value), c.decimals, shown)
                              : ShownScaledInteger(c.value, c.decimals, shown);
    ASSERT_TRUE(got);
    EXPECT_EQ(shown, c.shown);
  }
  unsigned long long shown = 0;
  EXPECT_FALSE(ShownScaledInteger(1e20, 2, shown)) << "beyond 53 bits";
  EXPECT_FALSE(ShownScaledInteger(std::nan(""), 2, shown));
  EXPECT_FALSE(ShownScaledInteger(HUGE_VALF, 2, shown));
}

TEST(FormatNum, NonFiniteGivesTheMissingValueMarker) {
  const double cases[] = {std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double value : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FormatNum(value, " 0.00"), " *******");
    EXPECT_EQ(FormatNum(static_cast<float>(value), " 0.00"), " *******");
  }
}

}  // namespace
}  // namespace aerimon
