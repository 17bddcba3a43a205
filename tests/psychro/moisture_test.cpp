// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/moisture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace aerimon::psychro {
namespace {

constexpr auto kValid = ColourState::Valid;
constexpr auto kError = ColourState::Error;
constexpr auto kNeutral = ColourState::Neutral;

TEST(CalcMoisture, ShowsContentAbsoluteHumidityAndDewPoint) {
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
    const MoistureTexts texts = CalcMoisture(c.dry, "101.325", c.humCaption);
    EXPECT_EQ(texts.moistureContent, c.content);
    EXPECT_EQ(texts.absoluteHumidity, c.absolute);
    EXPECT_EQ(texts.dewPoint, c.dew);
  }
}

TEST(CalcMoisture, EachSingleStoreDecidesALastDigit) {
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
    const MoistureTexts texts = CalcMoisture(c.dry, "101.325", c.humCaption);
    EXPECT_EQ(texts.moistureContent, (LabelText{c.content, kValid}));
    EXPECT_EQ(texts.absoluteHumidity, (LabelText{c.absolute, kValid}));
  }
}

TEST(FindDewPoint, WalksTheGridOfShrinkingSteps) {
  struct Case {
    std::int16_t dry;
    const char* humCaption;
    double td;  // exactly, a multiple of 5 / 4^n
    int evaluations;
  };
  const Case cases[] = {
      // 5, 10 | 8.75 | 9.0625 ... 10 | 9.921875 ... 9.6875
      {200, " 51.02", 9.6875, 11},
      {200, " 100.00", 20, 4},
      {0, " 100.00", 0, 10},
      {600, " 100.00", 59.6875, 16},
      {0, " 5.00", -35.234375, 41},
      {200, " 0.01", -75.234375, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << " with \"" << c.humCaption << '"');
    const std::optional<double> pv = DewPointVapourPressure(c.dry, "101.325", c.humCaption);
    ASSERT_TRUE(pv.has_value());
    const DewPointSearch search = FindDewPoint(*pv);
    EXPECT_TRUE(search.found);
    EXPECT_EQ(search.td, c.td);
    EXPECT_EQ(search.evaluations, c.evaluations);
  }
}

TEST(FindDewPoint, DefaultStateVapourPressure) {
  const std::optional<double> pv = DewPointVapourPressure(200, "101.325", " 51.02");
  ASSERT_TRUE(pv.has_value());
  EXPECT_NEAR(*pv, 1.202324, 5e-7);
  // The rounded figure gives the same search.
  const DewPointSearch search = FindDewPoint(1.202324);
  EXPECT_TRUE(search.found);
  EXPECT_EQ(search.td, 9.6875);
  EXPECT_EQ(search.evaluations, 11);
}

TEST(FindDewPoint, EndsForEveryVapourPressure) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double pv;  // kPa
    bool found;
    int maxEvaluations;
  };
  const Case cases[] = {
      // No dew point without vapour: no evaluation at all (pv 0 would
      // divide by zero, a negative pv walk down to 0 K).
      {0, false, 0},
      {-0.0, false, 0},
      {-1, false, 0},
      {-kInf, false, 0},
      {kInf, false, 0},
      {std::numeric_limits<double>::quiet_NaN(), false, 0},
      // Far above any real air: the search runs out of evaluations.
      {1e298, false, kMaxDewPointEvaluations},
      {DBL_MAX, false, kMaxDewPointEvaluations},
      // Close to 0 K the pressure changes too fast for the 1 % band before
      // the step gets lost in td; the bound ends it.
      {DBL_TRUE_MIN, false, kMaxDewPointEvaluations},
      // Extreme but found.
      {1e-30, true, 400},
      {1e30, true, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pv);
    const DewPointSearch search = FindDewPoint(c.pv);
    EXPECT_EQ(search.found, c.found);
    EXPECT_LE(search.evaluations, c.maxEvaluations);
    if (c.maxEvaluations == 0) {
      EXPECT_EQ(search.evaluations, 0);
    }
  }
}

}  // namespace
}  // namespace aerimon::psychro
