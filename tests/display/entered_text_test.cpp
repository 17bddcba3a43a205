// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/entered_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace aerimon::display {
namespace {

// A text as typed and the text the box is given back.
struct TypedCase {
  const char* typed;
  const char* expected;
};

TEST(NormaliseTemperatureText, OneDecimalNoLeadingBlank) {
  const TypedCase cases[] = {
      {"25", "25.0"},   {"abc", "0.0"},  {"12.34", "12.3"}, {"-5", "-5.0"},
      {"75", "75.0"},   {"20", "20.0"},  {" 20.0", "20.0"}, {"0.05", "0.1"},
      {"-0.04", "0.0"}, {"", "0.0"},     {"1 2", "12.0"},   {"30 C", "30.0"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NormaliseTemperatureText(c.typed), c.expected);
  }
}

TEST(TemperaturePositionFor, ClampsOrTakesTheNearestTenth) {
  struct Case {
    const char* text;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"75.0", 600},  {"60.0", 600}, {"-5.0", 0},   {"0.0", 0},     {"12.3", 123},
      {"20.0", 200},  {"59.9", 599}, {"60.04", 600}, {"-0.04", 0},
      // Halves go to the even integer.
      {"0.25", 2},    {"0.35", 4},
      // Ten times the largest double overflows: counted as above the maximum.
      {"1e400", 600}, {"-1e400", 0}, {"1.7e308", 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TemperaturePositionFor(c.text, 0, 600), c.expected);
  }
}

TEST(TemperaturePositionFor, AHugeTypedTemperatureGoesToTheMaximum) {
  const std::string text = NormaliseTemperatureText("1e400");
  EXPECT_EQ(text.size(), 311u);  // all 309 integer digits, then ".0"
  EXPECT_EQ(TemperaturePositionFor(text, 0, 600), 600);
}

TEST(NormalisePressureText, GeneralNumberForm) {
  const TypedCase cases[] = {
      {"100.000", "100"},   {"98.5 kPa", "98.5"}, {"abc", "0"},       {"101.325", "101.325"},
      {"1 0 1 . 3 2 5", "101.325"}, {"-0", "0"}, {"1e20", "1E+20"},  {".5", "0.5"},
      {"1e400", "1.79769313486232E+308"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NormalisePressureText(c.typed), c.expected);
  }
}

}  // namespace
}  // namespace aerimon::display
