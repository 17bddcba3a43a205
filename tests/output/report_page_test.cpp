// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page model: its lines in order, each value after a tab to
// its column; and where the title starts: centred by the window-font width,
// in single precision, and never from a width that cannot be stored.
#include "output/report_page.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "displayed_texts_samples.h"

namespace aerimon::output {
namespace {

TEST(ReportPage, HoldsTheTitleABlankLineAndTheThirteenValueLines) {
  DisplayedTexts texts = test::StartState();
  texts[Field::RelativeHumidity] = "< 0";
  texts[Field::WetBulbCelsius] = "14,5";  // typed, not yet confirmed
  const ReportPage page = BuildReportPage("Aerimon - 免费软件", texts);
  ASSERT_EQ(page.lines.size(), 15u);
  EXPECT_TRUE(page.lines[0].bold);
  EXPECT_TRUE(page.lines[0].centredTitle);
  ASSERT_EQ(page.lines[0].items.size(), 1u);
  EXPECT_EQ(page.lines[0].items[0].text, "Aerimon - 免费软件");
  EXPECT_TRUE(page.lines[1].bold);
  EXPECT_TRUE(page.lines[1].items.empty());

  struct Line {
    const char* label;
    int column;
    const char* value;  // the value text joined with its unit
  };
  const Line expected[] = {
      {"Dry Bulb Temperature = ", 30, " 20.0 Celsius"},
      {"Dry Bulb Temperature = ", 30, " 293.2 Kelvin"},
      {"Dry Bulb Temperature = ", 30, " 68.0 Fahrenheit"},
      {"Wet Bulb Temperature = ", 30, "14,5 Celsius"},
      {"Wet Bulb Temperature = ", 30, " 287.2 Kelvin"},
      {"Wet Bulb Temperature = ", 30, " 57.2 Fahrenheit"},
      {"% Saturation = ", 30, "< 0 %"},
      {"Enthalpy = ", 30, " 39.32 kJ/kg"},
      {"Moisture Content = ", 30, " 8.85 g/m3"},
      {"Moisture Content = ", 30, " 0.00750 kg/kg of dry air"},
      {"Barometric Pressure = ", 31, "101.325 kPa"},
      {"Velocity = ", 30, " 0.0 m/s"},
      {"Velocity Pressure = ", 30, " 0.00 Pa"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].label);
    const ReportLine& line = page.lines[i + 2];
    EXPECT_FALSE(line.bold);
    EXPECT_FALSE(line.centredTitle);
    ASSERT_EQ(line.items.size(), 3u);
    EXPECT_EQ(line.items[0].kind, ReportItem::Kind::Text);
    EXPECT_EQ(line.items[0].text, expected[i].label);
    EXPECT_EQ(line.items[1].kind, ReportItem::Kind::Tab);
    EXPECT_EQ(line.items[1].column, expected[i].column);
    EXPECT_EQ(line.items[2].kind, ReportItem::Kind::Text);
    EXPECT_EQ(line.items[2].text, expected[i].value);
  }
}

TEST(TitleStart, CentresByTheGivenWidthInSinglePrecision) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double pageWidth, titleWidth;  // twips
    float start;                   // twips
  };
  const Case cases[] = {
      {"A4 printable width", 11340.0, 1710.0, 4815.0f},
      // 11905.5118 and 1234.56 are stored as singles first; their half
      // difference is a tie between two singles and goes to the even one.
      {"both widths stored as singles", 11905.5118, 1234.56, 5335.4755859375f},
      {"title wider than the page", 1000.0, 3000.0, -1000.0f},
      {"page width beyond single range", 1e39, 1710.0, 0.0f},
      {"infinite title width", 11340.0, kInf, 0.0f},
      {"title width not a number", 11340.0, kNaN, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleStart(c.pageWidth, c.titleWidth), c.start);
  }
}

}  // namespace
}  // namespace aerimon::output
