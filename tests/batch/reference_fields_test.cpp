// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/reference_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ashrae/ashrae2017.h"
#include "batch/command_line.h"
#include "batch/csv_stream.h"
#include "batch/state_fields.h"
#include "csv_run.h"

namespace aerimon::cli {
namespace {

// Checks the handbook figures and differences that the reference option adds to the calculator's
// output, in CSV and in text. The CSV tests build rows of typed values, send them through
// RunWithReference and, where they look at single columns, take the output apart with SplitFields.
// That splitter keeps empty fields, so a column's position holds even where nothing was written.
// One quantity index serves the calculator's own columns, the reference fields after them and the
// differences after those. FormatCompared is tested alone and also used to work out expected
// differences, while the text tests go through RunText and the command line.
std::vector<std::string> SplitFields(const std::string& row) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = row.find(',', start);
    fields.push_back(row.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// The defaults, one job and blocks of 4096 bytes, give the serial run that the thread test takes
// as its yardstick.
CsvOutcome RunWithReference(const std::string& input, unsigned jobs = 1,
                            std::size_t blockBytes = 4096) {
  CsvOptions options;
  options.jobs = jobs;
  options.blockBytes = blockBytes;
  options.reference = true;
  return RunCsvOn(input, options);
}

// Five references and then five differences in the same order, so a difference stands five fields
// after its reference.
constexpr std::string_view kReferenceColumns =
    "ref_rh,ref_enthalpy,ref_abs_humidity,ref_moisture,ref_dew_point,"
    "d_rh,d_enthalpy,d_abs_humidity,d_moisture,d_dew_point";

TEST(ReferenceCsv, HeaderAppendsTheReferenceAndDifferenceColumns) {
  const CsvOutcome run = RunWithReference("");
  EXPECT_EQ(run.status, 0);
  std::string header = CsvHeader();
  // The header ends with its line end, so the added names go in just before the last character.
  header.insert(header.size() - 1, "," + std::string(kReferenceColumns));
  EXPECT_EQ(run.out, header);
}

// The ten columns after the calculator's own for a table of states. The
// reference agrees with the handbook's equations worked by hand (20/14:
// 51.56 %, 39.13 kJ/kg, 0.007491, 9.73 deg C; saturated 30 and 60 deg C:
// 0.027203 and 0.152417 kg/kg, 99.73 and 458.57 kJ/kg); the differences are
// the displayed figure less the reference.
TEST(ReferenceCsv, ColumnsForATableOfStates) {
  struct Case {
    const char* row;
    const char* reference;  // the ten columns
    const char* why;
  };
  // At 20/14 the enthalpy shown is 38.60 and the reference 39.1336, hence -0.5336. The row
  // 25.04,17.96 must give the same ten fields as 25,18 at that pressure, because the reference
  // works from the positions 25.0 and 18.0 and not from the typed decimals.
  const Case cases[] = {
      {"20,14", "51.5597,39.1336,8.9129,0.0074910,9.7290,-0.5397,-0.5336,0.0071,-0.0000010,-0.0390",
       "the handbook's worked state"},
      {"30,30", "100.0000,99.7315,30.3481,0.0272026,30.0000,0.0000,3.9685,-0.0681,-0.0000726,0.0000",
       "saturated; a zero difference has no sign"},
      {"60,60",
       "100.0000,458.5659,129.7101,0.1524175,60.0000,0.0000,4.7941,-2.3301,-0.0034575,-0.3100",
       "saturated at the top of the range"},
      {"0,0", "100.0000,9.4390,4.8479,0.0037741,0.0000,0.0000,0.4610,0.0121,0.0000059,0.0000",
       "saturated at 0 deg C"},
      {"25,18,50",
       "58.1331,85.7644,13.3890,0.0237937,16.2047,-0.3631,-32.0444,0.2210,0.0003963,0.3553",
       "the reference at the row's pressure (the calculator's enthalpy reads none)"},
      {"25.04,17.96,50.0", "58.1331,85.7644,13.3890,0.0237937,16.2047,-0.3631,-32.0444,0.2210,0.0003963,0.3553",
       "the temperatures as the bars hold them, to one decimal"},
      {"10,3", "24.5332,14.7332,2.3054,0.0018547,-8.3258,-1.3232,-0.9132,-0.1054,-0.0000847,-1.6742",
       "a dew point below zero: the display \"- 10.00\" reads -10"},
      {"10,0.5", "1.2068,10.2892,0.1134,0.0000910,-38.7295,,-1.2492,,,",
       "the calculator shows < 0 and *******: no difference, the reference stays"},
      {"60,0", ",,,,,,,,,", "no humidity by either: all empty"},
      {"30,20,0", ",,,,,,,,,", "no pressure: the calculator shows an RH, the reference none"},
      {"40,30,4", ",,,,,,,,,", "pressure below saturation at the wet bulb"},
  };
  std::string input;
  for (const Case& c : cases) input.append(c.row) += '\n';
  // One run takes the whole table and its output lines are read in step with the cases, so a
  // dropped or added row would shift the ones after it.
  const CsvOutcome run = RunWithReference(input);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // header
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + ": " + c.why);
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<std::string> fields = SplitFields(line);
    // The count holds where all ten are empty too: the text after the last comma counts as a field
    // even with nothing in it.
    ASSERT_EQ(fields.size(), kCsvColumns.size() + 10);
    std::string reference;
    for (std::size_t i = kCsvColumns.size(); i < fields.size(); ++i) {
      if (i > kCsvColumns.size()) reference += ',';
      reference += fields[i];
    }
    EXPECT_EQ(reference, c.reference);
  }
}

// Over the whole plane of the bars: a difference is there exactly where the
// calculator's field is a number and the reference's is not empty, and it is
// the one less the other, to the written decimals; the reference has two
// decimals more than the calculator's field.
TEST(ReferenceCsv, DifferenceIsTheShownFigureLessTheReferenceEverywhere) {
  // The 41 dry positions with the wet ones up to each make 861 pairs, and three pressures make
  // 2583 rows. The low pressure of 3 kPa brings in states where the handbook has no humidity.
  std::string input;
  for (int dry = 0; dry <= 600; dry += 15) {
    for (int wet = 0; wet <= dry; wet += 15) {
      for (const char* pressure : {"101.325", "80", "3"}) {
        input += std::to_string(dry / 10.0) + "," + std::to_string(wet / 10.0) + "," +
                 pressure + "\n";
      }
    }
  }
  const CsvOutcome run = RunWithReference(input);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  // Entry q must be the calculator's column for kCompared[q]. A column put in before these, or a
  // new order of the quantities, needs this list changed as well, here and in the test of long
  // figures.
  const std::size_t shownColumn[] = {6, 7, 8, 9, 10};  // rh .. dew_point
  std::size_t rows = 0, compared = 0, empty = 0;
  while (std::getline(lines, line)) {
    ++rows;
    const std::vector<std::string> f = SplitFields(line);
    ASSERT_EQ(f.size(), kCsvColumns.size() + 10) << line;
    for (std::size_t q = 0; q < kComparedCount; ++q) {
      SCOPED_TRACE(line + " quantity " + std::string(kCompared[q].column));
      const std::string& shown = f[shownColumn[q]];
      const std::string& ref = f[kCsvColumns.size() + q];
      const std::string& d = f[kCsvColumns.size() + kComparedCount + q];
      // Texts such as "< 0" and "*******" hold characters outside this set and so count as no
      // number; an empty field is ruled out separately, since the search would find nothing wrong
      // with it.
      const bool shownIsNumber =
          !shown.empty() && shown.find_first_not_of("-0123456789.") == std::string::npos;
      // Checked in both directions: a difference without both figures fails, and so does an empty
      // one where both are there.
      ASSERT_EQ(!d.empty(), shownIsNumber && !ref.empty());
      if (!ref.empty()) {
        const int decimals = kCompared[q].shownDecimals + kExtraDecimals;
        // Counts the characters after the point, so trailing zeros have to be written out:
        // 0.0074910 has its seven.
        EXPECT_EQ(ref.size() - ref.find('.') - 1, static_cast<std::size_t>(decimals));
      }
      if (d.empty()) {
        ++empty;
        continue;
      }
      ++compared;
      // One unit of the last written decimal, 0.0001 for the humidity. The tolerance is half of
      // that plus a little for the inexact doubles, so a difference that is off by a whole last
      // digit fails.
      const double step = std::pow(10.0, -(kCompared[q].shownDecimals + kExtraDecimals));
      EXPECT_NEAR(std::strtod(d.c_str(), nullptr),
                  std::strtod(shown.c_str(), nullptr) - std::strtod(ref.c_str(), nullptr),
                  step * 0.51);
    }
  }
  // Lower bounds on the counts, so that the loop can't pass by having compared next to nothing or
  // by not meeting an empty difference.
  EXPECT_GT(rows, 2000u);
  EXPECT_GT(compared, 1000u);
  EXPECT_GT(empty, 100u);
}

// Significant digits of a written figure: from its first digit that is not
// 0, in the mantissa of an exponent form.
int SignificantDigitsOf(const std::string& text) {
  int count = 0;
  // Without an 'e' the find gives npos and substr takes the whole text. For "0.0074910" the three
  // leading zeros are passed over and the last one counts, which makes 5.
  for (const char c : text.substr(0, text.find('e'))) {
    if ((c >= '1' && c <= '9') || (c == '0' && count > 0)) ++count;
  }
  return count;
}

// Just above the handbook's saturation pressure at the wet bulb its humidity
// ratio, enthalpy and volume run to 1e18. Such a figure is written with the
// digits a double holds, not with zeros past them, and each difference is
// what the two written figures give.
TEST(ReferenceCsv, FiguresPastFifteenDigitsKeepTheDoublesDigitsAndTheDifferenceItsTexts) {
  std::string input;
  for (const double wet : {0.0, 0.5, 10.0, 25.3, 40.0, 59.9}) {
    for (const double above : {0.0, 0.1, 2.0}) {
      // Only 59.9 with 2.0 above it is left out, as 61.9 is past the dry bar; 17 pairs remain,
      // with four pressures each.
      if (wet + above > 60) continue;
      double pressure = ashrae2017::SatPressure(wet);
      for (int ulps = 1; ulps <= 4; ++ulps) {
        // Steps to the next double upwards; 1e9 only gives the direction. The nearer the pressure
        // is to saturation, the smaller the divisor in the humidity ratio and the larger the
        // figure.
        pressure = std::nextafter(pressure, 1e9);
        char row[80];
        // Seventeen significant digits name one double exactly. With fewer, the text could round
        // back to the saturation pressure or below it, and the huge figures would not arise.
        std::snprintf(row, sizeof row, "%.1f,%.1f,%.17g\n", wet + above, wet, pressure);
        input += row;
      }
    }
  }
  const CsvOutcome run = RunWithReference(input);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  const std::size_t shownColumn[] = {6, 7, 8, 9, 10};  // rh .. dew_point
  std::size_t exponentForms = 0, differences = 0;
  while (std::getline(lines, line)) {
    const std::vector<std::string> f = SplitFields(line);
    ASSERT_EQ(f.size(), kCsvColumns.size() + 10) << line;
    for (std::size_t q = 0; q < kComparedCount; ++q) {
      SCOPED_TRACE(line + " quantity " + std::string(kCompared[q].column));
      const std::string& ref = f[kCsvColumns.size() + q];
      const std::string& d = f[kCsvColumns.size() + kComparedCount + q];
      for (const std::string& text : {ref, d}) {
        if (text.find('e') != std::string::npos) {
          ++exponentForms;
          // Seventeen digits are enough to tell any two doubles apart, so more would be padding.
          // The plain form is held to 15, the limit past which FormatCompared changes to an
          // exponent.
          EXPECT_LE(SignificantDigitsOf(text), 17) << text;
        } else {
          EXPECT_LE(SignificantDigitsOf(text), 15) << text;
        }
      }
      if (d.empty()) continue;
      ++differences;
      const double shown = std::strtod(f[shownColumn[q]].c_str(), nullptr);
      // The expected text is worked out from the two written figures and must match exactly. A
      // difference taken from the unrounded reference could disagree with what a reader gets by
      // subtracting the columns.
      EXPECT_EQ(d, FormatCompared(kCompared[q].quantity, shown - std::strtod(ref.c_str(), nullptr)));
    }
  }
  EXPECT_GT(exponentForms, 50u);
  EXPECT_GT(differences, 100u);
}

TEST(ReferenceCsv, SameOutputOnAnyThreadCountAndBlockSize) {
  std::string input;
  for (int dry = 0; dry <= 600; dry += 7) {
    for (int wet = 0; wet <= dry; wet += 11) {
      input += std::to_string(dry / 10.0) + "," + std::to_string(wet / 10.0) + "\n";
    }
  }
  const CsvOutcome serial = RunWithReference(input);
  ASSERT_EQ(serial.status, 0);
  for (unsigned jobs : {2u, 8u}) {
    // Rows here are 18 to 20 bytes long, so a 50-byte block spans only two and part of a third,
    // which tests the joins between blocks; 4096 bytes hold some two hundred rows.
    for (std::size_t block : {std::size_t{50}, std::size_t{4096}}) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs, block " + std::to_string(block));
      const CsvOutcome run = RunWithReference(input, jobs, block);
      EXPECT_EQ(run.status, 0);
      // Compared inside EXPECT_TRUE, so a failure does not print both long outputs.
      EXPECT_TRUE(run.out == serial.out);
    }
  }
}

TEST(FormatCompared, TwoMoreDecimalsNoSignOnZeroNothingForNone) {
  struct Case {
    Compared quantity;
    std::optional<double> value;
    const char* text;
  };
  // The change of form depends on the digits before the point plus the column's decimals. Enthalpy
  // has four decimals: 99999999999.9999 needs 11 + 4 = 15 digits and stays plain, while
  // 100000000000.0 would need 16 and becomes 1e+11. Moisture content has seven, so
  // 12345678.1234567 with 8 + 7 just fits.
  const Case cases[] = {
      {Compared::RelativeHumidity, 51.55968, "51.5597"},
      {Compared::RelativeHumidity, -0.00004, "0.0000"},
      {Compared::Enthalpy, -32.04444, "-32.0444"},
      {Compared::MoistureContent, 0.000000049, "0.0000000"},
      {Compared::MoistureContent, -0.0000010, "-0.0000010"},
      {Compared::DewPoint, -38.72954, "-38.7295"},
      {Compared::DewPoint, std::nullopt, ""},
      // Past 15 significant digits at the column's decimals: the fewest
      // digits that read back as the same double, in exponent form.
      {Compared::Enthalpy, 99999999999.9999, "99999999999.9999"},
      {Compared::Enthalpy, 100000000000.0, "1e+11"},
      {Compared::Enthalpy, 9.51400306206002e17, "9.51400306206002e+17"},
      {Compared::MoistureContent, 12345678.1234567, "12345678.1234567"},
      {Compared::MoistureContent, -380407959298681.0625, "-3.8040795929868106e+14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatCompared(c.quantity, c.value), c.text);
  }
}

std::string RunText(std::vector<std::string_view> arguments) {
  std::istringstream in;
  std::ostringstream out, errors;
  // EXPECT and not ASSERT, because an ASSERT can only return from a function without a result.
  EXPECT_EQ(RunCommandLine(arguments, in, out, errors), kExitOk) << errors.str();
  return out.str();
}

TEST(ReferenceText, EachComparedFigureWithTheHandbooksAndTheDifference) {
  const std::string text = RunText({"20", "14", "--reference"});
  // The whole text is compared, so line order and padding count too. Lines without a handbook
  // figure, such as the temperatures and the velocity, stay as they are.
  EXPECT_EQ(text,
            "Dry Bulb Temperature = 20.0 Celsius\n"
            "Dry Bulb Temperature = 293.2 Kelvin\n"
            "Dry Bulb Temperature = 68.0 Fahrenheit\n"
            "Wet Bulb Temperature = 14.0 Celsius\n"
            "Wet Bulb Temperature = 287.2 Kelvin\n"
            "Wet Bulb Temperature = 57.2 Fahrenheit\n"
            "% Saturation = 51.02 %                        ASHRAE 2017 = 51.5597 %"
            "                    difference = -0.5397\n"
            "Enthalpy = 38.60 kJ/kg                        ASHRAE 2017 = 39.1336 kJ/kg"
            "                difference = -0.5336\n"
            "Moisture Content = 8.92 g/m3                  ASHRAE 2017 = 8.9129 g/m3"
            "                  difference = 0.0071\n"
            "Moisture Content = 0.00749 kg/kg of dry air   ASHRAE 2017 = 0.0074910 kg/kg of dry air"
            "   difference = -0.0000010\n"
            "Barometric Pressure = 101.325 kPa\n"
            "Velocity = 0.0 m/s\n"
            "Velocity Pressure = 0.00 Pa\n"
            "Dew Point = 9.69 Celsius                      ASHRAE 2017 = 9.7290 Celsius"
            "               difference = -0.0390\n");
}

TEST(ReferenceText, NoneWhereEitherHasNoFigure) {
  const std::string text = RunText({"10", "0.5", "--reference"});
  EXPECT_NE(text.find("% Saturation = < 0 %                          ASHRAE 2017 = 1.2068 %"
                      "                     difference = none\n"),
            std::string::npos)
      << text;
  // Here the calculator has no figure and the handbook does, so only the difference reads "none".
  EXPECT_NE(text.find("Dew Point = ******* Celsius                   ASHRAE 2017 = -38.7295"
                      " Celsius             difference = none\n"),
            std::string::npos)
      << text;
  // The opposite case: at zero pressure the calculator still shows 55.09 %, but the handbook has
  // nothing to set against it.
  const std::string noPressure = RunText({"30", "20", "--pressure", "0", "--reference"});
  EXPECT_NE(noPressure.find("% Saturation = 55.09 %                        ASHRAE 2017 = none"
                            "                         difference = none\n"),
            std::string::npos)
      << noPressure;
}

TEST(ReferenceText, WithoutTheOptionTheTextIsUnchanged) {
  // The plain text and the CSV route are both checked, since each writes its reference part in its
  // own way.
  EXPECT_EQ(RunText({"20", "14"}).find("ASHRAE"), std::string::npos);
  std::istringstream in("20,14\n");
  std::ostringstream out, errors;
  EXPECT_EQ(RunCommandLine({{"--csv"}}, in, out, errors), kExitOk);
  EXPECT_EQ(out.str().find("ref_"), std::string::npos);
}

}  // namespace
}  // namespace aerimon::cli
