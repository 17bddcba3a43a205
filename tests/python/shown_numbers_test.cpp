// SPDX-License-Identifier: GPL-3.0-or-later
// The module's reading of a display's number against TextToNumber's, bit
// for bit: the shapes it reads straight and those it leaves to TextToNumber;
// and a state's numbers worked out from its results against those its
// written displays read.
#include "python/shown_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "batch/state_fields.h"
#include "common/format_num.h"
#include "common/text_to_number.h"
#include "display/state_texts.h"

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

// The numbers of a state's results, from the numbers and from the written
// displays, field by field.
void ExpectNumbersOfDisplays(const psychro::StateResults& results) {
  const display::StateInputs inputs{215, 153, 37, "97.31"};
  const display::StateTexts texts =
      display::TextsOf(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition, results);
  const auto displays = cli::StateDisplays(inputs, texts);
  std::array<double, output::kFieldCount> numbers;
  ShownNumbersOf(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition,
                 ShownNumber(inputs.pressureText), results, numbers);
  for (std::size_t f = 0; f < numbers.size(); ++f) {
    const double want = ShownNumber(displays[f]);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(numbers[f])) << cli::kCsvColumns[f] << " '" << displays[f] << "'";
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(numbers[f]), std::bit_cast<std::uint64_t>(want))
          << cli::kCsvColumns[f] << " '" << displays[f] << "' gives " << numbers[f];
    }
  }
}

// Results with every field set to `value` (the single-precision ones to its
// nearest float where it has one, the dew point where its display holds
// it: the engine's search keeps it within a few thousand degrees), the
// shown humidity as the engine takes it.
psychro::StateResults ResultsAll(double value) {
  const float single = std::fabs(value) <= FLT_MAX || !std::isfinite(value)
                           ? static_cast<float>(value)
                           : (value < 0 ? -FLT_MAX : FLT_MAX);
  psychro::StateResults r;
  r.relativeHumidity = single;
  r.shownRelativeHumidity = psychro::ShownRelativeHumidity(single);
  r.enthalpy = value;
  r.moisture = {single, single};
  r.dewPoint = std::fabs(value) < 1e4 || std::isnan(value) ? value : 1e4;
  r.velocityPressure = value;
  return r;
}

TEST(ShownNumbersOf, ResultsReadAsTheirDisplays) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Zeros of both signs, values that round to zero from below (no sign
  // shown), halves of the last decimal, digits beyond 2^53 and beyond a
  // float's range, the markers' values.
  for (double value :
       {0.0, -0.0, 0.004, -0.004, -0.005, 0.005, 0.015, 2.675, -2.675, 0.000005, -0.000004,
        51.02, 99.995, 1e10, 1e10 + 0.5, 123456789012345.67, 9007199254740993.0, 1e17, -1e17,
        1e30, 3e38, -3e38, 1e300, -1e300, DBL_MIN, -DBL_MIN, kInf, -kInf,
        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    ExpectNumbersOfDisplays(ResultsAll(value));
  }
  // No values at all, and no dew point alone.
  ExpectNumbersOfDisplays(psychro::StateResults{});
  psychro::StateResults noDewPoint = ResultsAll(12.5);
  noDewPoint.dewPoint.reset();
  ExpectNumbersOfDisplays(noDewPoint);
}

TEST(ShownNumbersOf, RandomResultsReadAsTheirDisplays) {
  std::mt19937_64 random(2612);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-7, 18);
  for (int i = 0; i < 20000; ++i) {
    ExpectNumbersOfDisplays(ResultsAll(mantissa(random) * std::pow(10.0, exponent(random))));
  }
}

}  // namespace
}  // namespace aerimon::python
