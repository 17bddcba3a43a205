// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_to_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>

#include "common/val_text.h"

namespace aerimon {
namespace {

// Pins down which texts count as a number: the whole text must parse, apart from blanks and tabs
// around it, and the value must not exceed the double range. One test pairs texts with the
// expected value or nullopt; the other holds TextToNumber to ValText on plain numbers. The tests
// share no state, so their order does not matter.
struct Case {
  const char* text;
  std::optional<double> expected;
};

TEST(TextToNumber, AcceptsOnlyAWholePlainNumber) {
  const Case cases[] = {
      {"101.325", 101.325},
      {"  101.325\t", 101.325},
      {"-5", -5},
      {"+5", 5},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-3", 0.001},
      {"2.5e+2", 250},
      {"0", 0},
      {"1e-400", 0},                    // rounds to zero: still a number
      {"1.7976931348623157e308", DBL_MAX},
      {"98.5 kPa", std::nullopt},
      {"1 2", std::nullopt},            // ValText reads 12; this is not a number
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"1,5", std::nullopt},
      {"\n1", std::nullopt},            // only blanks and tabs are trimmed
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},          // beyond the double range
      {"-1e400", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToNumber(c.text), c.expected);
  }
}

TEST(TextToNumber, AgreesWithValTextOnPlainNumbers) {
  const char* texts[] = {"101.325", "0.1", "-300", "95", "2.1019604148037887", "1E+15",
                         "1.5E-07", "123456789.123456789"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // An empty optional never equals a double, so a rejected text fails here just as a different
    // value does. There is no tolerance: for 0.1 both routes must reach the same double.
    EXPECT_EQ(TextToNumber(text), ValText(text));
  }
}

}  // namespace
}  // namespace aerimon
