// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/state.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace aerimon::psychro {
namespace {

// Runs ComputeState on complete inputs, three bar positions and the pressure as text, and compares
// the whole result, captions and colour states together, in one equality. The moisture figures
// depend on the displayed humidity, so one changed formula can alter several fields of a row.
constexpr auto kValid = ColourState::Valid;
constexpr auto kNeutral = ColourState::Neutral;

TEST(ComputeState, WholeStates) {
  struct Case {
    StateInputs inputs;
    StateTexts expected;
  };
  // Positions count tenths: 200 is 20.0 °C, shown as 293.2 K (293.15 rounded) and 68.0 °F (20 *
  // 1.8 + 32). The leading blank belongs to each text. In the second row the velocity pressure is
  // 0.6 * 10^2 * 95 / 101.325 = 56.25.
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
    // EXPECT_EQ lets the loop go on, so the trace tells which row failed.
    SCOPED_TRACE(testing::Message() << c.inputs.dryPosition << '/' << c.inputs.wetPosition << '/'
                                    << c.inputs.velocityPosition << " \""
                                    << c.inputs.pressureText << '"');
    EXPECT_EQ(ComputeState(c.inputs), c.expected);
  }
}

}  // namespace
}  // namespace aerimon::psychro
