// SPDX-License-Identifier: GPL-3.0-or-later
// The module's reading of a display's number against TextToNumber's, bit
// for bit: the shapes it reads straight and those it leaves to TextToNumber.
#include "python/shown_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "batch/state_fields.h"
#include "common/format_num.h"
#include "common/text_to_number.h"

namespace aerimon::python {
namespace {

// What the tool's reference columns read from a display: TextToNumber of
// the display less its pattern's blank.
double ToolReading(std::string_view display) {
  return TextToNumber(cli::WithoutPatternBlank(display)).value_or(std::nan(""));
}

void ExpectSameBits(std::string_view display) {
  const double got = ShownNumber(display), want = ToolReading(display);
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << "'" << display << "' gives " << got;
  } else {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
        << "'" << display << "' gives " << got << ", not " << want;
  }
}

TEST(ShownNumber, ShapesAsTextToNumberReadsThem) {
  for (const char* display :
       {" 51.02", "51.02", "- 35.23", " 0.00749", " 0.00", "- 0.00", "-0.00", " 12345678",
        " 1234567.8", " .5", " 5.", " .", " -", "- ", "", " 0", "00000000", "000000000",
        " 123456789012345", " 1234567890123456", " 12345678901234.5", " 9007199254740993",
        " 1.1.1", " 12,5", " < 0", "< 0", " *******", "*******", " 1E+20", "1E+300",
        " 1e5", "- -5", " +5", "-5", " 5 ", " 3\t", "101.325", "0.5", "-12.3"}) {
    ExpectSameBits(display);
  }
}

TEST(ShownNumber, EveryPatternsDigitsAsTextToNumberReadsThem) {
  // Numbers through the display patterns, of every length up to the long
  // figures of extreme pressures.
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 20);
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    for (const char* pattern : {" 0.00", " 0.0", " 0.00000", " ##0.0", "###.0", "##0.0"}) {
      ExpectSameBits(FormatNum(value, pattern));
    }
  }
}

}  // namespace
}  // namespace aerimon::python
