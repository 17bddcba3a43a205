// SPDX-License-Identifier: GPL-3.0-or-later
// The module's reading of columns of numbers against the batch tool's
// reading of the same values as a CSV row: every value on and around the
// bars' positions, and the values the tool refuses.
#include "python/state_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "batch/row_input.h"
#include "display/pressure_reading.h"
#include "psychro/bars.h"
#include "python/shown_numbers.h"

namespace aerimon::python {
namespace {

std::string Shortest(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The values of one column to try: every position's value and the doubles
// either side of it, and a few the tool refuses.
std::vector<double> ValuesAround(const psychro::BarRange& bar) {
  std::vector<double> values;
  for (int p = bar.minimum - 1; p <= bar.maximum + 1; ++p) {
    const double value = p / 10.0;
    values.insert(values.end(),
                  {value, std::nextafter(value, -1e9), std::nextafter(value, 1e9), value + 0.05});
  }
  values.insert(values.end(), {-0.0, 1e-300, -1e-300, 1e300, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()});
  return values;
}

enum class Varied { kDry, kWet, kPressure, kVelocity };

// Reads `values` as the one column that varies, the others one number each
// that the tool takes with any of them, and compares every state with the
// tool's reading of its row.
void ExpectToolsReading(Varied varied, const std::vector<double>& values) {
  const double dry = 60, wet = 0, pressure = 101.325, velocity = 0;
  StateColumns states;
  states.count = values.size();
  auto column = [&](Varied which, const double& one) {
    return which == varied ? InputColumn::Numbers(values.data(), values.size())
                           : InputColumn::Numbers(&one, 1);
  };
  states.dry = column(Varied::kDry, dry);
  states.humidity = column(Varied::kWet, wet);
  states.pressure = column(Varied::kPressure, pressure);
  states.velocity = column(Varied::kVelocity, velocity);
  StateReader reader(states, states.count);
  for (std::size_t i = 0; i < values.size(); ++i) {
    auto typed = [&](Varied which, double one) {
      return Shortest(which == varied ? values[i] : one);
    };
    const std::string d = typed(Varied::kDry, dry), w = typed(Varied::kWet, wet),
                      p = typed(Varied::kPressure, pressure), v = typed(Varied::kVelocity, velocity);
    SCOPED_TRACE(d + "," + w + "," + p + "," + v);
    const cli::StateReading tool = cli::ReadState({d, w, p, v});
    std::string refusal;
    const StateValues* read = reader.Read(i, &refusal);
    ASSERT_EQ(read == nullptr, tool.error.has_value());
    if (tool.error) {
      EXPECT_EQ(refusal, *tool.error);
      continue;
    }
    EXPECT_EQ(read->dryPosition, tool.inputs.dryPosition);
    EXPECT_EQ(read->wetPosition, tool.inputs.wetPosition);
    EXPECT_EQ(read->velocityPosition, tool.inputs.velocityPosition);
    EXPECT_EQ(read->pressureText, tool.inputs.pressureText);
    const display::PressureReading pressureReading = display::ReadPressureText(tool.inputs.pressureText);
    EXPECT_EQ(read->pressure.leading, pressureReading.leading);
    EXPECT_EQ(read->pressure.whole, pressureReading.whole);
    EXPECT_EQ(read->shownPressure, ShownNumber(tool.inputs.pressureText));
  }
}

TEST(StateReader, NumbersReadAsTheToolReadsTheirRows) {
  ExpectToolsReading(Varied::kDry, ValuesAround(psychro::kTemperatureBar));
  ExpectToolsReading(Varied::kWet, ValuesAround(psychro::kTemperatureBar));
  ExpectToolsReading(Varied::kVelocity, ValuesAround(psychro::kVelocityBar));
  ExpectToolsReading(Varied::kPressure,
                     {101.325, 98.57, 0, -0.0, -5, 1e-3, 1e15, 1e20, 1e300, -1e300, 95.123456789,
                      std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()});
}

TEST(StateReader, WetBulbAboveDryBulbRefusedAsTheToolDoes) {
  const std::vector<double> dry{20, 20, 20.05, 0}, wet{20, 20.1, 20.05, 0.04};
  StateColumns states;
  states.count = dry.size();
  const double pressure = 101.325, velocity = 0;
  states.dry = InputColumn::Numbers(dry.data(), dry.size());
  states.humidity = InputColumn::Numbers(wet.data(), wet.size());
  states.pressure = InputColumn::Numbers(&pressure, 1);
  states.velocity = InputColumn::Numbers(&velocity, 1);
  StateReader reader(states, states.count);
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const cli::StateReading tool =
        cli::ReadState({Shortest(dry[i]), Shortest(wet[i]), "101.325", "0"});
    std::string refusal;
    const StateValues* read = reader.Read(i, &refusal);
    ASSERT_EQ(read == nullptr, tool.error.has_value()) << i;
    if (tool.error) {
      EXPECT_EQ(refusal, *tool.error);
    }
  }
}

}  // namespace
}  // namespace aerimon::python
