// SPDX-License-Identifier: GPL-3.0-or-later
// The plain rows' one-pass reading and direct writing against the general
// reading (SplitRow, ReadState) and the texts of ComputeState: a line the
// one-pass reader takes gives the same state and the very same CSV row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/row_input.h"
#include "batch/state_fields.h"
#include "common/number_to_text.h"
#include "common/val_text.h"
#include "display/entered_text.h"

namespace aerimon::cli {
namespace {

// What the general route makes of a line: its CSV row, or none where it
// refuses it.
std::optional<std::string> GeneralRow(std::string_view line) {
  std::string error;
  const std::optional<TypedState> typed = SplitRow(line, &error);
  if (!typed) return std::nullopt;
  const StateReading reading = ReadState(*typed);
  if (reading.error) return std::nullopt;
  std::string row;
  AppendCsvRow(row, reading.inputs, display::ComputeState(reading.inputs));
  return row;
}

std::optional<std::string> PlainRowText(std::string_view line) {
  PlainRow plain;
  if (!ReadPlainRow(line, plain)) return std::nullopt;
  std::string row;
  AppendCsvRow(row, plain,
               psychro::ComputeResultsAtBars(plain.dryPosition, plain.wetPosition,
                                             plain.velocityPosition, plain.pressure.reading.leading,
                                             plain.pressure.reading.whole));
  return row;
}

TEST(PlainRow, GivesTheGeneralRowOrLeavesTheLineToIt) {
  struct Case {
    const char* line;
    bool plain;  // taken by the one-pass reader
  };
  const Case cases[] = {
      {"20.1,14.0", true},
      {"20,14", true},
      {" 20.1 ,\t14.0\t", true},
      {"+20.05,-0.04", true},       // halves away from zero; a small negative is 0.0
      {"20.15,14.449", true},
      {"12.35,12.25", true},
      {"5.,.5", true},
      {"-0,0", true},
      {"0007.50,0", true},
      {"60.04,60.04,101.325,40.04", true},  // just inside the tops
      {"20,14,95.5", true},
      {"20,14, 98.500 ,10", true},
      {"20,14,-300,1", true},                // a pressure has no range
      {"20,14,1e3", true},                   // a pressure that is a number of any form
      {"20,14,0.000001", true},              // normalised with an exponent
      {"25,18,101.325,0.05", true},
      // Left to the general route, which reads or refuses them.
      {"20,14,98.5 kPa", false},
      {"20,14,abc", false},
      {"20,14,,", false},
      {"20,14,101.325,", false},
      {"20,14,101,5,6", false},
      {"20", false},
      {"20,", false},
      {",14", false},
      {"60.05,14", false},                   // 60.1: above the bar
      {"20,20.1", false},                    // wet above dry
      {"20,-0.05", false},                   // -0.1: below the bar
      {"20,14,101.325,40.05", false},
      {"1234567890123456,1", false},         // 16 digits
      {"14,99999999999999999999999999999999999999", false},  // far more
      {"1e1,5", false},
      {"2 0,14", false},
      {"20;14", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<std::string> plain = PlainRowText(c.line);
    EXPECT_EQ(plain.has_value(), c.plain);
    if (plain) {
      EXPECT_EQ(plain, GeneralRow(c.line));
    }
  }
}

// Every position of the bars, in the forms a spreadsheet writes, at
// pressures of several forms: the same rows both ways.
TEST(PlainRow, EveryPositionInEveryFormGivesTheGeneralRow) {
  const char* const pressures[] = {"", ",101.325", ",95", ",30.5,40", ",-0.0,0.1", ",0.00001"};
  int compared = 0;
  for (int dry = 0; dry <= 600; dry += 7) {
    for (int wet = 0; wet <= dry; wet += 11) {
      for (const char* form : {"%d.%d,%d.%d", "%d.%d0,%d.%d4", " %d.%d5 , %d.%d ", "+%d.%d,%d.%d9"}) {
        for (const char* pressure : pressures) {
          char line[96];
          std::snprintf(line, sizeof line, form, dry / 10, dry % 10, wet / 10, wet % 10);
          const std::string text = std::string(line) + pressure;
          SCOPED_TRACE(text);
          const std::optional<std::string> general = GeneralRow(text);
          const std::optional<std::string> plain = PlainRowText(text);
          if (plain) {
            ++compared;
            ASSERT_EQ(plain, general);
          } else {
            // Only a rounding above the bar or the dry bulb is left over.
            ASSERT_TRUE(!general || form[5] == '5' || form[9] == '9') << "plain refused";
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

// The normalised text and reading of a plain pressure, worked out in one
// pass, against NumberToText of ValText and the reading of that text.
TEST(NormalisePlainPressure, IsTheGeneralNormalisation) {
  const char* const texts[] = {
      "101.325", "95", " 95 ", "-300", "+5", "0", "-0", "0.000", "-0.0", "000123.4500",
      "123456789012345", "0.12345678901234", "99999999999999.9", "0.00001", "-0.00001",
      "0.0000123", "1.", ".5", "7.250", "100.000",
  };
  for (const char* typed : texts) {
    SCOPED_TRACE(typed);
    const auto plain = display::NormalisePlainPressure(typed);
    ASSERT_TRUE(plain);
    const std::string general = NumberToText(ValText(typed));
    EXPECT_EQ(plain->text, general);
    const display::PressureReading reading = display::ReadPressureText(general);
    EXPECT_EQ(plain->reading.leading, reading.leading);
    EXPECT_EQ(plain->reading.whole, reading.whole);
  }
  // Not plain, or normalised with an exponent: the general route's.
  for (const char* typed : {"0.000001", "1e5", "1234567890123456", "98.5 kPa", "", "-", ".", "1.2.3"}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(display::NormalisePlainPressure(typed));
  }
}

}  // namespace
}  // namespace aerimon::cli
