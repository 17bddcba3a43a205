// SPDX-License-Identifier: GPL-3.0-or-later
// The result labels' captions and colour states for the engine's figures,
// with the pressure text and the relative-humidity caption read as the
// calculations read them.
#include "display/result_texts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#include "psychro/bars.h"
#include "psychro/psychrometrics.h"
#include "support/printers.h"
#include "support/shown_results.h"

namespace aerimon::display {
namespace {

constexpr auto kValid = ColourState::Valid;
constexpr auto kError = ColourState::Error;
constexpr auto kNeutral = ColourState::Neutral;

using test::EnthalpyShown;
using test::MoistureShown;
using test::VelocityShown;

LabelText HumidityShown(std::int16_t wet, std::int16_t dry, std::string_view pressureText) {
  return test::RelativeHumidityShown(wet, dry, pressureText);
}

TEST(RelativeHumidityText, ShowsTheRelativeHumidityOrBelowZero) {
  struct Case {
    std::int16_t wet;
    std::int16_t dry;
    const char* pressure;
    const char* caption;
    ColourState state;
  };
  const Case cases[] = {
      {140, 200, "101.325", " 51.02", kValid},
      {180, 250, "101.325", " 50.21", kValid},
      {50, 100, "101.325", " 43.53", kValid},
      {70, 200, "101.325", " 5.28", kValid},
      {60, 200, "101.325", "< 0", kError},  // about -0.46
      {0, 600, "101.325", "< 0", kError},   // about -17.27
      // The pressure is read with ValText.
      {140, 200, "95", " 52.10", kValid},
      {140, 200, "101.325 kPa", " 51.02", kValid},
      {140, 200, "0", " 68.36", kValid},
      {140, 200, "", " 68.36", kValid},
      {140, 200, "abc", " 68.36", kValid},
      // A negative pressure raises pv above pw and is not rejected.
      {140, 200, "-300", " 119.69", kValid},
      // Every single store (pw, pv, ps, RH) decides the last digit here: in
      // double precision it would show 90.29.
      {90, 98, "101.325", " 90.30", kValid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wet << '/' << c.dry << " at \"" << c.pressure << '"');
    EXPECT_EQ(HumidityShown(c.wet, c.dry, c.pressure), (LabelText{c.caption, c.state}));
  }
}

TEST(RelativeHumidityText, EqualBarsAreSaturatedAtEveryPosition) {
  for (std::int16_t position = 0; position <= 600; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(HumidityShown(position, position, "101.325"), (LabelText{" 100.00", kValid}));
  }
}

TEST(EnthalpyText, FromTheDryBulbAndTheDisplayedHumidity) {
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
    EXPECT_EQ(EnthalpyShown(c.dry, c.humCaption), c.expected);
  }
}

TEST(MoistureTextsOf, ShowsContentAbsoluteHumidityAndDewPoint) {
  struct Case {
    std::int16_t dry;
    const char* humCaption;
    LabelText content;
    LabelText absolute;
    LabelText dew;
  };
  const Case cases[] = {
      {200, " 51.02", {" 0.00749", kValid}, {" 8.92", kValid}, {" 9.69", kNeutral}},
      {200, " 100.00", {" 0.01469", kValid}, {" 17.28", kValid}, {" 20.00", kNeutral}},
      {600, " 100.00", {" 0.14896", kValid}, {" 127.38", kValid}, {" 59.69", kNeutral}},
      {0, " 100.00", {" 0.00378", kValid}, {" 4.86", kValid}, {" 0.00", kNeutral}},
      {0, " 5.00", {" 0.00019", kValid}, {" 0.24", kValid}, {"- 35.23", kNeutral}},
      // a is 0.001769: above zero, so valid although it shows 0.00.
      {200, " 0.01", {" 0.00000", kValid}, {" 0.00", kValid}, {"- 75.23", kNeutral}},
      // No vapour: no dew point, and both moisture labels below zero.
      {200, "< 0", {"< 0", kError}, {"< 0", kError}, {" *******", kError}},
      {200, " 0.00", {"< 0", kError}, {"< 0", kError}, {" *******", kError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << " with \"" << c.humCaption << '"');
    const MoistureTexts texts = MoistureShown(c.dry, "101.325", c.humCaption);
    EXPECT_EQ(texts.moistureContent, c.content);
    EXPECT_EQ(texts.absoluteHumidity, c.absolute);
    EXPECT_EQ(texts.dewPoint, c.dew);
  }
}

TEST(MoistureTextsOf, EachSingleStoreDecidesALastDigit) {
  // States where one of the single stores (T, gs, g, v, a), made in double
  // precision instead, changes a shown digit.
  struct Case {
    std::int16_t dry;
    const char* humCaption;
    const char* content;
    const char* absolute;
  };
  const Case cases[] = {
      {120, " 100.00", " 0.00873", " 10.66"},  // T
      {290, " 67.91", " 0.01735", " 19.73"},   // gs
      {208, " 90.40", " 0.01397", " 16.40"},   // g
      {338, " 29.99", " 0.01018", " 11.53"},   // v
      {99, " 83.24", " 0.00631", " 7.80"},     // a
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << " with \"" << c.humCaption << '"');
    const MoistureTexts texts = MoistureShown(c.dry, "101.325", c.humCaption);
    EXPECT_EQ(texts.moistureContent, (LabelText{c.content, kValid}));
    EXPECT_EQ(texts.absoluteHumidity, (LabelText{c.absolute, kValid}));
  }
}

TEST(VelocityTextsOf, FromVelocityPressureAndDryBulb) {
  struct Case {
    std::int16_t velocity;
    std::int16_t dry;
    const char* pressure;
    VelocityTexts expected;
  };
  const Case cases[] = {
      {0, 200, "101.325", {" 0.0", " 0.00"}},
      {100, 200, "101.325", {" 10.0", " 60.00"}},  // reference state: 0.6 v^2
      {400, 0, "101.325", {" 40.0", " 1030.33"}},
      {400, 600, "101.325", {" 40.0", " 844.68"}},
      {150, 250, "101.325", {" 15.0", " 132.73"}},
      {7, 200, "101.325", {" 0.7", " 0.29"}},
      // Half the pressure halves it; twice the velocity quadruples it.
      {100, 200, "50.6625", {" 10.0", " 30.00"}},
      {200, 200, "101.325", {" 20.0", " 240.00"}},
      // The pressure is read with ValText.
      {400, 200, "abc", {" 40.0", " 0.00"}},
      {400, 200, "", {" 40.0", " 0.00"}},
      {100, 200, "101.325 kPa", {" 10.0", " 60.00"}},
      {100, 200, "-101.325", {" 10.0", "- 60.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.velocity << ", " << c.dry << ", \"" << c.pressure << '"');
    EXPECT_EQ(VelocityShown(c.velocity, c.dry, c.pressure), c.expected);
  }
}

// Over every state of the bars at several pressures, the shown relative
// humidity is the relative-humidity caption read back, including "< 0" and
// no value.
TEST(ShownRelativeHumidity, IsTheCaptionReadBack) {
  int belowZero = 0;
  for (double pressure : {101.325, 95.0, 30.0, -300.0, 1e39, 1e40}) {
    for (int dry = 0; dry <= 600; dry += 3) {
      for (int wet = 0; wet <= dry; wet += 2) {
        const auto rh = psychro::RelativeHumidity(dry / 10.0, wet / 10.0, pressure);
        const LabelText caption = RelativeHumidityText(rh);
        const std::optional<double> shown = psychro::ShownRelativeHumidity(rh);
        SCOPED_TRACE(testing::Message() << dry << '/' << wet << " at " << pressure << ": "
                                        << caption.caption);
        const std::optional<double> read = ReadHumidityCaption(caption.caption);
        ASSERT_EQ(shown.has_value(), read.has_value());
        if (read) {
          EXPECT_EQ(std::bit_cast<std::uint64_t>(*shown), std::bit_cast<std::uint64_t>(*read));
        }
        // Written from the shown value, the caption is the same.
        EXPECT_EQ(RelativeHumidityText(rh, shown), caption);
        if (caption.caption == kBelowZero) ++belowZero;
      }
    }
  }
  EXPECT_GT(belowZero, 0) << "the sweep covers captions below zero";
}

}  // namespace
}  // namespace aerimon::display
