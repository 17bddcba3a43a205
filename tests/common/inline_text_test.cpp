// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/inline_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/format_num.h"

namespace aerimon {
namespace {

TEST(InlineText, HoldsATextUpToItsCapacityAndRefusesALongerOne) {
  const InlineText<8> full = std::string("12345678");
  EXPECT_EQ(full, "12345678");
  EXPECT_EQ(full.size(), 8u);
  const InlineText<8> empty{};
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, "");
  EXPECT_THROW(InlineText<8>(std::string_view("123456789")), std::length_error);
}

TEST(InlineText, ComparesByItsCharactersOnly) {
  InlineText<16> a = " 51.02";
  InlineText<16> b = " 51.020";
  b.resize(6);  // the seventh character is no longer part of it
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, std::string(" 51.02"));
  EXPECT_FALSE(a == " 51.0");
}

// Where a display's capacity is below the longest text its pattern can give,
// a value that fits is written, and one that does not is refused rather
// than cut short.
TEST(FormatNumInto, WritesIntoASmallTextOrRefusesTheValue) {
  constexpr NumberPattern kPattern(" ##0.0");
  InlineText<16> text;
  FormatNumInto(text, -3276.8f, kPattern);
  EXPECT_EQ(text, "- 3276.8");
  FormatNumInto(text, 1e12, kPattern);
  EXPECT_EQ(text, " 1000000000000.0");
  EXPECT_THROW(FormatNumInto(text, 1e30f, kPattern), std::length_error);
  EXPECT_EQ(text, " 1000000000000.0") << "a refused value leaves the text as it was";
}

}  // namespace
}  // namespace aerimon
