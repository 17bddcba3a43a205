// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/state_fields.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace aerimon::cli {
namespace {

// Checks how computed states become text for a CSV file and for a plain report. The first tests
// take the two steps on a single field: removing the blank that display texts carry, then quoting
// where a character would break the row. The row tests build inputs, mostly run them through
// display::ComputeState, and compare the appended row with literal text in the header's column
// order. The last test does the same for the labelled report lines.
TEST(WithoutPatternBlank, DropsOnlyThePatternsBlank) {
  struct Case {
    const char* display;
    const char* field;
  };
  // The blank goes when it leads the text or follows a minus sign, so "- 35.23" becomes "-35.23".
  // The one inside "< 0" is part of the marker and stays, and texts without a blank, even the
  // empty one, come back unchanged.
  const Case cases[] = {
      {" 20.0", "20.0"},          {" 0.00749", "0.00749"}, {"- 35.23", "-35.23"},
      {"- 1.16", "-1.16"},        {" *******", "*******"}, {"< 0", "< 0"},
      {"101.325", "101.325"},     {"-5", "-5"},            {"20.0", "20.0"},
      {".5", ".5"},               {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(WithoutPatternBlank(c.display), c.field);
  }
}

TEST(AppendCsvField, QuotesWhatWouldShiftTheColumns) {
  struct Case {
    const char* field;
    const char* written;
  };
  // A comma, a quote or a line break makes the field quoted, with inner quotes doubled; the blank
  // in "< 0" does not.
  const Case cases[] = {
      {"51.02", "51.02"}, {"< 0", "< 0"}, {"1,5", "\"1,5\""}, {"a\"b", "\"a\"\"b\""},
      {"a\nb", "\"a\nb\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string out;
    AppendCsvField(out, c.field);
    EXPECT_EQ(out, c.written);
  }
}

// Cuts at every comma and knows nothing of quoting, so it suits only rows without quoted fields.
// The last field keeps the row's newline.
std::vector<std::string> SplitFields(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream stream(row);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

// Temperatures and velocity are positions in tenths: 200 is 20.0 and 400 is 40.0. The parameter
// order differs from the aggregate's, which takes velocity before pressure.
display::StateInputs Inputs(std::int16_t dry, std::int16_t wet, const char* pressure,
                            std::int16_t velocity) {
  return {dry, wet, velocity, pressure};
}

TEST(CsvRow, WritesTheWindowsTextsInTheHeadersOrder) {
  EXPECT_EQ(CsvHeader(),
            "dry_c,dry_k,dry_f,wet_c,wet_k,wet_f,rh,enthalpy,abs_humidity,moisture,"
            "dew_point,pressure,velocity,velocity_pressure\n");
  struct Case {
    const char* name;
    display::StateInputs inputs;
    const char* row;
  };
  // The last row is only a prefix that stops after the humidity. Its 0.7 + 273.15 = 273.85 lies
  // halfway between two shown tenths, and 273.8 is the expected one.
  const Case cases[] = {
      {"defaults", Inputs(200, 140, "101.325", 0),
       "20.0,293.2,68.0,14.0,287.2,57.2,51.02,38.60,8.92,0.00749,9.69,101.325,0.0,0.00\n"},
      {"saturated at the top, fastest air", Inputs(600, 600, "101.325", 400),
       "60.0,333.2,140.0,60.0,333.2,140.0,100.00,463.36,127.38,0.14896,59.69,101.325,40.0,844.68\n"},
      {"saturated at the bottom", Inputs(0, 0, "101.325", 400),
       "0.0,273.2,32.0,0.0,273.2,32.0,100.00,9.90,4.86,0.00378,0.00,101.325,40.0,1030.33\n"},
      {"below zero: markers without their blank", Inputs(200, 60, "101.325", 0),
       "20.0,293.2,68.0,6.0,279.2,42.8,< 0,19.25,< 0,< 0,*******,101.325,0.0,0.00\n"},
      {"0.7 as a single in kelvin", Inputs(7, 7, "101.325", 0),
       "0.7,273.8,33.3,0.7,273.8,33.3,100.00,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string row;
    AppendCsvRow(row, c.inputs, display::ComputeState(c.inputs));
    EXPECT_TRUE(row.starts_with(c.row)) << row;
    // The count also covers the columns that a prefix case leaves unchecked.
    EXPECT_EQ(SplitFields(row).size(), kCsvColumns.size()) << row;
  }
}

TEST(CsvRow, WritesANegativeDewPointAsASpreadsheetNumber) {
  const display::StateInputs inputs = Inputs(200, 70, "101.325", 0);
  const display::StateTexts texts = display::ComputeState(inputs);
  // The comparison below cuts two characters off the caption, which is only right if they are the
  // minus and its blank.
  ASSERT_TRUE(texts.moisture.dewPoint.caption.starts_with("- ")) << texts.moisture.dewPoint.caption;
  std::string row;
  AppendCsvRow(row, inputs, texts);
  // Index 10 is dew_point, counted from zero in the header.
  EXPECT_EQ(SplitFields(row)[10], "-" + std::string(texts.moisture.dewPoint.caption.substr(2))) << row;
}

// Should a text ever hold a comma or a quote, the row keeps its 14 columns
// and what was written before it in the same buffer stays as it was.
TEST(CsvRow, QuotesATextThatWouldShiftTheColumns) {
  display::StateTexts texts;
  texts.dry = {" 1.0", " 2.0", " 3.0"};
  texts.wet = {" 4.0", " 5.0", " 6.0"};
  // An error state does not empty the column; its marker is written like any other text.
  texts.relativeHumidity = {"< 0", display::ColourState::Error};
  texts.enthalpy = "- 1.16";
  texts.moisture.absoluteHumidity = {" 7,5", display::ColourState::Valid};
  // The blank goes first, then the quotes are doubled and the field is wrapped, giving """8""".
  texts.moisture.moistureContent = {" \"8\"", display::ColourState::Valid};
  texts.moisture.dewPoint = {" *******", display::ColourState::Error};
  texts.velocity = {" 0.0", " 0.00"};
  std::string out = "before\n";
  // The pressure column comes from the inputs, as the texts hold none.
  AppendCsvRow(out, Inputs(10, 40, "101.325", 0), texts);
  EXPECT_EQ(out,
            "before\n1.0,2.0,3.0,4.0,5.0,6.0,< 0,-1.16,\"7,5\",\"\"\"8\"\"\",*******,101.325,0.0,0.00\n");
}

TEST(ReportText, PrintsTheReportLinesThenTheDewPoint) {
  const display::StateInputs inputs = Inputs(200, 140, "101.325", 0);
  // Two lines share the label "Moisture Content", so only their units tell absolute humidity from
  // the moisture ratio.
  EXPECT_EQ(ReportText(inputs, display::ComputeState(inputs)),
            "Dry Bulb Temperature = 20.0 Celsius\n"
            "Dry Bulb Temperature = 293.2 Kelvin\n"
            "Dry Bulb Temperature = 68.0 Fahrenheit\n"
            "Wet Bulb Temperature = 14.0 Celsius\n"
            "Wet Bulb Temperature = 287.2 Kelvin\n"
            "Wet Bulb Temperature = 57.2 Fahrenheit\n"
            "% Saturation = 51.02 %\n"
            "Enthalpy = 38.60 kJ/kg\n"
            "Moisture Content = 8.92 g/m3\n"
            "Moisture Content = 0.00749 kg/kg of dry air\n"
            "Barometric Pressure = 101.325 kPa\n"
            "Velocity = 0.0 m/s\n"
            "Velocity Pressure = 0.00 Pa\n"
            "Dew Point = 9.69 Celsius\n");
}

}  // namespace
}  // namespace aerimon::cli
