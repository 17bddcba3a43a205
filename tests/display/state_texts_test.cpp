// SPDX-License-Identifier: GPL-3.0-or-later
// Whole states, and the inputs for which a result cannot be computed: each
// such result shows the missing-value marker (in the error state where the
// label has colour states), nothing else changes, and nothing hangs or
// overflows a store.
#include "display/state_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/printers.h"
#include "support/shown_results.h"

namespace aerimon::display {
namespace {

constexpr auto kValid = ColourState::Valid;
constexpr auto kNeutral = ColourState::Neutral;
constexpr auto kError = ColourState::Error;
const LabelText kMarker{std::string(kNoValue), kError};

TEST(ComputeState, WholeStates) {
  struct Case {
    StateInputs inputs;
    StateTexts expected;
  };
  const Case cases[] = {
      // The start values of the window.
      {{200, 140, 0, "101.325"},
       {{" 20.0", " 293.2", " 68.0"},
        {" 14.0", " 287.2", " 57.2"},
        {" 51.02", kValid},
        " 38.60",
        {{" 0.00749", kValid}, {" 8.92", kValid}, {" 9.69", kNeutral}},
        {" 0.0", " 0.00"}}},
      // The enthalpy and the moisture take the displayed 52.10.
      {{200, 140, 100, "95"},
       {{" 20.0", " 293.2", " 68.0"},
        {" 14.0", " 287.2", " 57.2"},
        {" 52.10", kValid},
        " 39.01",
        {{" 0.00817", kValid}, {" 9.11", kValid}, {" 10.00", kNeutral}},
        {" 10.0", " 56.25"}}},
      {{250, 180, 150, "101.325"},
       {{" 25.0", " 298.2", " 77.0"},
        {" 18.0", " 291.2", " 64.4"},
        {" 50.21", kValid},
        " 49.81",
        {{" 0.01007", kValid}, {" 11.73", kValid}, {" 14.06", kNeutral}},
        {" 15.0", " 132.73"}}},
      {{600, 600, 400, "101.325"},
       {{" 60.0", " 333.2", " 140.0"},
        {" 60.0", " 333.2", " 140.0"},
        {" 100.00", kValid},
        " 463.36",
        {{" 0.14896", kValid}, {" 127.38", kValid}, {" 59.69", kNeutral}},
        {" 40.0", " 844.68"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inputs.dryPosition << '/' << c.inputs.wetPosition << '/'
                                    << c.inputs.velocityPosition << " \""
                                    << c.inputs.pressureText << '"');
    EXPECT_EQ(ComputeState(c.inputs), c.expected);
  }
}

// The enthalpy and the moisture of the dry bulb 20.0 from a relative-humidity
// caption, as the calculations read it back.
WideCaption EnthalpyShown(std::string_view humCaption) { return test::EnthalpyShown(200, humCaption); }
MoistureTexts MoistureShown(std::string_view humCaption) {
  return test::MoistureShown(200, "101.325", humCaption);
}

struct Case {
  const char* pressure;
  std::int16_t velocity;
  LabelText rh;
  const char* enthalpy;
  LabelText content;
  LabelText absolute;
  LabelText dew;
  const char* velocityPressure;
};

TEST(NoResult, PressuresOutsideTheFormulas) {
  const Case cases[] = {
      // Pressure 0: the specific volume divides by zero.
      {"0", 0, {" 68.36", kValid}, " 45.28", kMarker, kMarker, kMarker, " 0.00"},
      {"", 0, {" 68.36", kValid}, " 45.28", kMarker, kMarker, kMarker, " 0.00"},
      {"abc", 400, {" 68.36", kValid}, " 45.28", kMarker, kMarker, kMarker, " 0.00"},
      // Exactly 0.9 ps at 20 degrees (the saturation content divides by
      // zero), the double just below it, and well below it.
      {"2.1019604148037887", 0, {" 68.00", kValid}, " 45.14", kMarker, kMarker, kMarker, " 0.00"},
      {"2.1019604148037883", 0, {" 68.00", kValid}, " 45.14", kMarker, kMarker, kMarker, " 0.00"},
      {"1", 400, {" 68.19", kValid}, " 45.22", kMarker, kMarker, kMarker, " 9.47"},
      {"-300", 0, {" 119.69", kValid}, " 66.52", kMarker, kMarker, kMarker, " 0.00"},
      // A unit after the number: only the dew point needs the whole text.
      {"98.5 kPa", 400, {" 51.50", kValid}, " 38.78", {" 0.00779", kValid}, {" 9.00", kValid},
       kMarker, " 933.23"},
      {"1e400", 0, {" *******", kError}, " *******", kMarker, kMarker, kMarker, " 0.00"},
      // So large that the relative humidity rounds below zero, still in range.
      {"1e39", 0, {"< 0", kError}, " 19.25", {"< 0", kError}, {"< 0", kError}, kMarker, " 0.00"},
      // The vapour pressure leaves the float range: no relative humidity,
      // and nothing computed from it.
      {"1e40", 0, kMarker, " *******", kMarker, kMarker, kMarker, " 0.00"},
      {"-1e40", 0, kMarker, " *******", kMarker, kMarker, kMarker, " 0.00"},
      {"1e300", 0, kMarker, " *******", kMarker, kMarker, kMarker, " 0.00"},
      {"-1e300", 0, kMarker, " *******", kMarker, kMarker, kMarker, " 0.00"},
      // The velocity pressure overflows the double range.
      {"1e308", 400, kMarker, " *******", kMarker, kMarker, kMarker, " *******"},
      {"-1e308", 400, kMarker, " *******", kMarker, kMarker, kMarker, " *******"},
      {"1e309", 1, kMarker, " *******", kMarker, kMarker, kMarker, " *******"},
      // Still air has no velocity pressure, however absurd the pressure.
      {"1e309", 0, kMarker, " *******", kMarker, kMarker, kMarker, " 0.00"},
      // A negative pressure near the float limit: a huge relative humidity,
      // shown as computed, but no moisture.
      {"-1e38", 0, {" 17109740000000000000000000000000000000.00", kValid}, "- 1588.93", kMarker,
       kMarker, kMarker, " 0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.pressure << "\" velocity " << c.velocity);
    const StateTexts s = ComputeState({200, 140, c.velocity, c.pressure});
    EXPECT_EQ(s.relativeHumidity, c.rh);
    EXPECT_EQ(s.enthalpy, c.enthalpy);
    EXPECT_EQ(s.moisture.moistureContent, c.content);
    EXPECT_EQ(s.moisture.absoluteHumidity, c.absolute);
    EXPECT_EQ(s.moisture.dewPoint, c.dew);
    EXPECT_EQ(s.velocity.velocityPressure, c.velocityPressure);
  }
}

TEST(NoResult, HumidityCaptionsOutsideTheFormulas) {
  struct HumCase {
    const char* humCaption;
    const char* enthalpy;
    MoistureTexts moisture;
  };
  const HumCase cases[] = {
      // The vapour pressure of the enthalpy overflows; the moisture content
      // leaves the float range.
      {"1e308", " *******", {kMarker, kMarker, kMarker}},
      // Within range: the enthalpy quotient is negative beyond 760 mmHg.
      {"1e300", "- 1588.93", {kMarker, kMarker, kMarker}},
      // The marker itself: no humidity, so nothing to compute from.
      {" *******", " *******", {kMarker, kMarker, kMarker}},
  };
  for (const HumCase& c : cases) {
    SCOPED_TRACE(c.humCaption);
    EXPECT_EQ(EnthalpyShown(c.humCaption), c.enthalpy);
    EXPECT_EQ(MoistureShown(c.humCaption), c.moisture);
  }
}

}  // namespace
}  // namespace aerimon::display
