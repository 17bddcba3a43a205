// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/row_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace aerimon::cli {
namespace {

// Checks how a typed line becomes a state: SplitRow cuts it into fields, ReadState turns the
// fields into bar positions in tenths and a normalised pressure text, or into an error message.
// IsHeaderLine and QuoteForMessage, which tell a heading from data and make input fit to print,
// are tested beside them. Most tests walk a table of cases, with the case named in the trace. The
// last one reads many texts repeatedly, so that values kept from earlier calls can't be mixed up.
struct GoodCase {
  const char* name;
  TypedState typed;
  std::int16_t dry, wet, velocity;  // tenths
  // The pressure is compared as text because it has no bar position: a typed "100.000" has to come
  // back as "100".
  const char* pressure;
};

TEST(ReadState, TakesValuesAsTheEnterHandlersDo) {
  // Rounding comes before the checks. 12.35 gives 124 tenths and 12.25 gives 123, halves going
  // away from zero; a wet bulb of 20.04 over a dry bulb of 20 is accepted because both become 200.
  // Fields left out take the defaults, 101.325 and no velocity.
  const GoodCase cases[] = {
      {"defaults", {"20", "14"}, 200, 140, 0, "101.325"},
      {"blanks and tabs around", {" 25 ", "\t18\t", " 98.5 ", " 1 "}, 250, 180, 10, "98.5"},
      {"one decimal, halves away from zero", {"12.35", "12.25"}, 124, 123, 0, "101.325"},
      {"more decimals dropped", {"12.34", "0.04"}, 123, 0, 0, "101.325"},
      {"just inside the top", {"60.04", "60.04", "101.325", "40.04"}, 600, 600, 400, "101.325"},
      {"a small negative rounds to 0.0", {"-0.04", "0"}, 0, 0, 0, "101.325"},
      {"signs, points and exponents", {"+1.5e1", ".5", "1e2", "5."}, 150, 5, 50, "100"},
      {"wet equal to dry after rounding", {"20", "20.04"}, 200, 200, 0, "101.325"},
      {"pressure normalised", {"20", "14", "100.000"}, 200, 140, 0, "100"},
      {"pressure without a range", {"20", "14", "-300"}, 200, 140, 0, "-300"},
      {"pressure zero", {"20", "14", "0"}, 200, 140, 0, "0"},
      {"velocity to one decimal", {"20", "14", "101.325", "10.25"}, 200, 140, 103, "101.325"},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StateReading reading = ReadState(c.typed);
    // Stops at a refused case, since its inputs would have no meaning. The message after << is
    // evaluated only on failure, so the empty error is not dereferenced otherwise.
    ASSERT_FALSE(reading.error) << *reading.error;
    EXPECT_EQ(reading.inputs.dryPosition, c.dry);
    EXPECT_EQ(reading.inputs.wetPosition, c.wet);
    EXPECT_EQ(reading.inputs.velocityPosition, c.velocity);
    EXPECT_EQ(reading.inputs.pressureText, c.pressure);
  }
}

struct BadCase {
  const char* name;
  TypedState typed;
  // Only the start of the expected message, so a case can end where the wording stops mattering or
  // where a long value is cut short.
  const char* message;
};

TEST(ReadState, RefusesWhatTheWindowWouldClampOrMisread) {
  using namespace std::string_view_literals;
  // 401 digits, past the largest double without using an exponent. It is declared before the table
  // because the table holds a view of it.
  const std::string kHugeDigits = "1" + std::string(400, '0');
  // The form is checked before the size: "+-1e400" is not a number, while "1e400" is one that is
  // too large. A bar value that large is reported as outside its bar, but a pressure, having no
  // such limits, as beyond the double range. The NUL case needs the sv literal; as a C string it
  // would end at "20" and be accepted.
  const BadCase cases[] = {
      {"dry above 60", {"75", "14"}, "dry bulb '75' is outside 0.0 to 60.0 C"},
      {"dry rounds above 60", {"60.05", "14"}, "dry bulb '60.05' is outside"},
      {"dry far beyond a bar position", {"1e300", "14"}, "dry bulb '1e300' is outside"},
      {"dry negative", {"-5", "0"}, "dry bulb '-5' is outside"},
      {"wet negative", {"20", "-0.05"}, "wet bulb '-0.05' is outside"},
      {"wet above dry", {"20", "20.05"}, "wet bulb '20.05' is above dry bulb '20'"},
      {"velocity above 40", {"20", "14", "101.325", "40.1"}, "velocity '40.1' is outside 0.0 to 40.0 m/s"},
      {"velocity negative", {"20", "14", "101.325", "-1"}, "velocity '-1' is outside"},
      {"letters", {"abc", "14"}, "dry bulb 'abc' is not a number"},
      {"empty", {"20", ""}, "wet bulb '' is not a number"},
      {"number then unit", {"20", "14", "98.5 kPa"}, "pressure '98.5 kPa' is not a number"},
      {"blank inside", {"2 0", "14"}, "dry bulb '2 0' is not a number"},
      {"hexadecimal", {"0x10", "1"}, "dry bulb '0x10' is not a number"},
      {"not a number spelt out", {"nan", "1"}, "dry bulb 'nan' is not a number"},
      {"infinity", {"20", "14", "inf"}, "pressure 'inf' is not a number"},
      {"pressure beyond the double range", {"20", "14", "1e400"},
       "pressure '1e400' is out of range (its magnitude is beyond 1.8e308)"},
      {"pressure beyond it below zero", {"20", "14", " -1.5E+400 "},
       "pressure '-1.5E+400' is out of range"},
      {"dry beyond the double range", {"1e400", "14"}, "dry bulb '1e400' is outside 0.0 to 60.0 C"},
      {"wet beyond it below zero", {"20", "-1e400"}, "wet bulb '-1e400' is outside 0.0 to 60.0 C"},
      {"velocity beyond it", {"20", "14", "101.325", "9e999"},
       "velocity '9e999' is outside 0.0 to 40.0 m/s"},
      {"a huge number written out", {"20", "14", std::string_view(kHugeDigits)},
       "pressure '1000000000"},
      {"two signs and a huge number", {"20", "14", "+-1e400"}, "pressure '+-1e400' is not a number"},
      {"a huge number with a unit", {"20", "14", "1e400 kPa"}, "pressure '1e400 kPa' is not a number"},
      {"NUL byte", {"20\0"sv, "14"}, "dry bulb '20\\x00' is not a number"},
      {"quoted", {"\"20\"", "14"}, "dry bulb '\"20\"' is not a number"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StateReading reading = ReadState(c.typed);
    // Must come before the next line, which reads the error through the optional.
    ASSERT_TRUE(reading.error);
    EXPECT_TRUE(reading.error->starts_with(c.message)) << *reading.error;
  }
}

TEST(SplitRow, TakesTwoToFourFields) {
  struct Case {
    const char* line;
    int fields;  // 0: refused
  };
  // Only the number of fields matters here. A lone comma passes as two empty fields, which
  // ReadState then refuses as not a number, and a comma at the end opens one field more, so four
  // values and a comma make five.
  const Case cases[] = {
      {"20", 0}, {"", 0}, {"20,14", 2}, {"20,14,98.5", 3}, {"20,14,98.5,3", 4},
      {"20,14,98.5,3,", 0}, {"1,2,3,4,5,6", 0}, {",", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const std::optional<TypedState> typed = SplitRow(c.line, &error);
    if (c.fields == 0) {
      EXPECT_FALSE(typed);
      EXPECT_NE(error.find("expected 2 to 4 fields"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(typed) << error;
    const std::string_view defaultPressure = TypedState{}.pressure;
    const std::string_view defaultVelocity = TypedState{}.velocity;
    // A field that was not given keeps its default. This works as a test because the table's 98.5
    // and 3 differ from the defaults.
    EXPECT_EQ(typed->pressure == defaultPressure, c.fields < 3);
    EXPECT_EQ(typed->velocity == defaultVelocity, c.fields < 4);
  }
  std::string error;
  // The blanks around 20 are kept: trimming is left to ReadState.
  const std::optional<TypedState> typed = SplitRow(" 20 ,14,98.5,3", &error);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->dry, " 20 ");
  EXPECT_EQ(typed->wet, "14");
  EXPECT_EQ(typed->pressure, "98.5");
  EXPECT_EQ(typed->velocity, "3");
  // The result is ignored on purpose; only the count named in the message is of interest.
  SplitRow("1,2,3,4,5", &error);
  EXPECT_NE(error.find("found 5"), std::string::npos) << error;
}

TEST(IsHeaderLine, TakesOnlyTheToolsOwnColumnNames) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view line;
    bool header;
  };
  // A heading is the first two, three or four names in this order, in lower case and unquoted,
  // with blanks or tabs allowed around each. Near misses must give false, so that they are read as
  // data and not silently skipped.
  const Case cases[] = {
      {"dry,wet", true},
      {"dry,wet,pressure", true},
      {"dry,wet,pressure,velocity", true},
      {" dry\t, wet ,\tpressure , velocity\t", true},
      {"dry", false},
      {"dry,wet,pressure,velocity,", false},
      {"dry,wet,pressure,velocity,extra", false},
      {"dry,wet,velocity", false},
      {"wet,dry", false},
      {"dry_c,wet_c", false},
      {"Dry,Wet", false},
      {"dry,wet,kPa", false},
      {"\"dry\",\"wet\"", false},
      {"d ry,wet", false},
      {"dry,,wet", false},
      {"dry,wet\0"sv, false},
      {"20,14", false},
      {"\"20\",\"14\"", false},
      {"abc,1", false},
      {" ,14", false},
      {"nan,14", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Quoted so that the line with a NUL byte shows up whole in the trace.
    SCOPED_TRACE(QuoteForMessage(c.line));
    EXPECT_EQ(IsHeaderLine(c.line), c.header);
  }
}

TEST(QuoteForMessage, KeepsTerminalControlsAndFloodsOut) {
  EXPECT_EQ(QuoteForMessage("20.5 kPa"), "'20.5 kPa'");
  EXPECT_EQ(QuoteForMessage("\x1b[2J\r"), "'\\x1b[2J\\x0d'");
  // Bytes outside ASCII are escaped one at a time, so a single three-byte UTF-8 character gives
  // three escapes.
  EXPECT_EQ(QuoteForMessage("\xe2\x84\x83"), "'\\xe2\\x84\\x83'");
  const std::string quoted = QuoteForMessage(std::string(100000, '9'));
  // The length stays bounded whatever the input, and the dots stand inside the closing quote to
  // show the cut.
  EXPECT_LT(quoted.size(), 60u);
  EXPECT_TRUE(quoted.ends_with("...'")) << quoted;
}

}  // namespace
}  // namespace aerimon::cli

namespace aerimon::cli {
namespace {

// Values are remembered per text: each of many texts, read in turn and again
// in another order, keeps its own position, long texts included.
TEST(ReadState, GivesEachRepeatedTextItsOwnPosition) {
  std::vector<std::pair<std::string, std::int16_t>> texts;
  // Stops at 399 because the text with a 5 added rounds up one tenth, to 400, the top of the
  // velocity bar. For 123 the four texts are 12.3, 12.34, 12.35 and 12.3 with a far-off 1, giving
  // 123, 123, 124 and 123.
  for (int tenths = 0; tenths < 400; ++tenths) {
    const std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    texts.emplace_back(text, tenths);
    texts.emplace_back(text + "4", tenths);
    texts.emplace_back(text + "5", tenths + 1);
    texts.emplace_back(text + "0000000000000000000001", tenths);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The second pass runs backwards, so each text is met again after different neighbours.
      const auto& [text, tenths] = pass == 0 ? texts[i] : texts[texts.size() - 1 - i];
      SCOPED_TRACE(text);
      // A dry bulb of 60 leaves room for each wet bulb, and one text serves three fields, so a
      // value kept for one field must not disturb another.
      const StateReading reading = ReadState({"60", text, text, text});
      ASSERT_FALSE(reading.error) << *reading.error;
      EXPECT_EQ(reading.inputs.wetPosition, tenths);
      EXPECT_EQ(reading.inputs.velocityPosition, tenths);
    }
  }
  EXPECT_TRUE(ReadState({"20", "14", "abc"}).error);
  EXPECT_EQ(ReadState({"20", "14", "100.0"}).inputs.pressureText, "100");
  // The same bad text again after a good one: it has to be refused the second time as well.
  EXPECT_TRUE(ReadState({"20", "14", "abc"}).error);
}

}  // namespace
}  // namespace aerimon::cli
