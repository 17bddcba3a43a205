// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/epw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/state_fields.h"

namespace aerimon::cli {
namespace {

// Three days of a leap year (28 February to 1 March 2024) at a made-up
// station 350 m up, CRLF line ends, with: frosts, missing codes for the dry
// bulb, the dew point, both humidities and the pressure, fields with many
// decimals and blanks, a dew point above the dry bulb, and a saturated hour.
constexpr const char* kThreeDays = "three_days.epw";
// Three days of 24 hourly records make 72. The tests add kHeaderLines to get from a record's index
// to its line in the fixture.
constexpr std::size_t kRecords = 72;
constexpr std::size_t kHeaderLines = 8;

// The file is opened in binary mode so that its CRLF line ends reach the tool unchanged on any
// platform. A file that cannot be opened fails the check after the read, and the test goes on with
// an empty text.
std::string ReadFixture(const char* name) {
  std::ifstream file(std::string(AERIMON_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_TRUE(file) << name;
  return text.str();
}

struct Outcome {
  int status;
  std::string out, errors;
  CsvTotals totals;
};

// The options hold just the address of the form, so the form is a local that lives until the run
// is over. The defaults, one thread and blocks of 4096 bytes, give the serial result that other
// settings are compared with.
Outcome RunEpw(const std::string& input, unsigned jobs = 1, std::size_t blockBytes = 4096) {
  EpwForm form;
  CsvOptions options{jobs, blockBytes};
  options.form = &form;
  std::istringstream in(input);
  std::ostringstream out, errors;
  Outcome outcome;
  // The totals are filled through the pointer during the run, beside the returned status, so the
  // outcome has to exist before the call.
  outcome.status = RunCsv(in, out, errors, options, &outcome.totals);
  outcome.out = out.str();
  outcome.errors = errors.str();
  return outcome;
}

// Lines without their line ends; fields split at every comma (the fixture
// and the tool's figures have none inside a field), an empty last one kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // The fixture has CRLF line ends. Removing the CR here lets its last fields be compared with
    // text that has none. A line feed at the end of the text adds no empty line, so the size is
    // the number of lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // Without a further comma the length is counted from npos, which substr cuts to the end of the
    // line. So "a,,b," gives four fields, the second and the last empty, and an empty line gives
    // one empty field.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// What follows the first n fields of a line that hold no comma.
std::string AfterFields(const std::string& line, std::size_t n) {
  std::size_t at = 0;
  // The line must hold at least n commas: npos + 1 is 0, and the search would begin again at the
  // start of the line. Unlike Fields, this leaves the rest in one piece, so a quoted note with
  // commas in it can be compared whole.
  for (std::size_t i = 0; i < n; ++i) at = line.find(',', at) + 1;
  return line.substr(at);
}

// The figures (the fourteen columns) a CSV with named columns gives for a
// dry bulb, a humidity and a pressure.
std::string NamedFigures(const std::string& humidityName, const std::string& dry,
                         const std::string& humidity, const std::string& kilopascals) {
  // The text is a header such as "dry,dew,pressure" and one data line. Dry bulb and pressure are
  // not carried into the output, so its row is the given humidity followed by the figures, and
  // cutting at the first comma leaves the figures.
  std::istringstream in("dry," + humidityName + ",pressure\n" + dry + "," + humidity + "," +
                        kilopascals + "\n");
  std::ostringstream out, errors;
  EXPECT_EQ(RunCsv(in, out, errors), 0) << errors.str();
  const std::string row = Lines(out.str()).at(1);
  return row.substr(row.find(',') + 1);  // without the given humidity
}

// The fourteen figures of an output row of a weather file.
std::string EpwFigures(const std::vector<std::string>& out) {
  std::string figures;
  // The seven fields before the figures are the five of the date, then dew_given and rh_given. The
  // row must have at least 21 fields, which the caller asserts before it gets here.
  for (std::size_t f = 7; f < 7 + kCsvColumns.size(); ++f) figures += (f == 7 ? "" : ",") + out[f];
  return figures;
}

TEST(Epw, EveryRecordGivesOneRowComputedAsTheSameNamedColumnsWouldBe) {
  const std::string fixture = ReadFixture(kThreeDays);
  const Outcome run = RunEpw(fixture);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 1 + kRecords);
  std::string figureColumns = CsvHeader();
  // CsvHeader() ends with a line feed, which has to go before the note column can follow on the
  // same line.
  figureColumns.pop_back();
  EXPECT_EQ(rows[0], "year,month,day,hour,minute,dew_given,rh_given," + figureColumns + ",note");

  const std::vector<std::string> records = Lines(fixture);
  ASSERT_EQ(records.size(), kHeaderLines + kRecords);
  std::size_t computed = 0;
  for (std::size_t i = 0; i < kRecords; ++i) {
    SCOPED_TRACE(records[kHeaderLines + i]);
    const std::vector<std::string> in = Fields(records[kHeaderLines + i]);
    const std::vector<std::string> out = Fields(rows[1 + i]);
    // A row has 22 fields: 7, the 14 figures and the note. Fields also splits a quoted note at its
    // commas, so a row with a note may show more, and the exact count is asserted further down for
    // rows without one.
    ASSERT_GE(out.size(), 7 + kCsvColumns.size() + 1);
    for (std::size_t f = 0; f < 5; ++f) EXPECT_EQ(out[f], in[f]);  // the date, as written
    // A note that is not empty marks a record without figures, so there is nothing to compare. The
    // next test looks at such rows.
    if (!AfterFields(rows[1 + i], 7 + kCsvColumns.size()).empty()) continue;  // a note
    ASSERT_EQ(out.size(), 7 + kCsvColumns.size() + 1);
    ++computed;
    const std::string dry = in[6];
    // Field 9 is the station pressure in pascals and 999999 its missing code. The standard
    // atmosphere at the station's 350 m, about 97.19 kPa, then takes its place. A given pressure
    // is converted as text, so both runs start from the same digits.
    const std::string kilopascals =
        in[9] == "999999" ? "97.19" : PascalsToKilopascalsText(in[9]);  // 350 m up
    // The dew point is used when it is there, and the relative humidity takes over when the dew
    // point holds its missing code 99.9. The expected figures come from a named CSV with the same
    // choice, so the two input forms are checked against each other.
    if (in[7] != "99.9") {
      EXPECT_EQ(out[5], in[7]);
      EXPECT_EQ(EpwFigures(out), NamedFigures("dew", dry, in[7], kilopascals));
    } else {
      EXPECT_EQ(out[5], "");
      EXPECT_EQ(out[6], in[8]);
      EXPECT_EQ(EpwFigures(out), NamedFigures("rh", dry, in[8], kilopascals));
    }
  }
  const RecordCounts& counts = run.totals.records;
  EXPECT_EQ(counts[static_cast<std::size_t>(RecordKind::kComputed)], computed);
  // The three counts together must give 72, so a record that was dropped or counted twice would
  // show.
  EXPECT_EQ(counts[0] + counts[1] + counts[2], kRecords);
}

TEST(Epw, ARecordWithoutFiguresSaysWhy) {
  const std::vector<std::string> rows = Lines(RunEpw(ReadFixture(kThreeDays)).out);
  const struct {
    // The record's index counts from 0 after the file's header. The output has one header row,
    // hence the 1 added when its row is looked up.
    std::size_t record;  // from 0
    const char* dewGiven;
    const char* rhGiven;
    const char* note;
  } cases[] = {
      {3, "-4.0", "74", "dry bulb '-1.7' is outside 0.0 to 60.0 C"},
      {5, "-2.7", "80", "dry bulb missing"},
      {9, "", "", "dew point and relative humidity missing"},
      {15, "14.3", "88",
       "\"dew point '14.3' is not reached: it gives a relative humidity of 103.97 %, and the "
       "highest relative humidity a wet bulb gives at dry bulb 13.7 C is 100.00 %\""},
      {26, "-4.4", "72",
       "\"dew point '-4.4' is not reached: it gives a relative humidity of 72.21 %, and the lowest "
       "relative humidity a wet bulb from 0.0 C gives at dry bulb 0.0 C is 100.00 %\""},
  };
  // Record 26 has a dry bulb of 0.0 C. The wet bulb starts at 0.0 and cannot be above the dry
  // bulb, so 0.0 is its one possible value and the lowest humidity is 100.00 %. The dew point of
  // -4.4 gives 72.21 % and is refused. The given humidities are still written in rows without
  // figures.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const std::vector<std::string> out = Fields(rows.at(1 + c.record));
    EXPECT_EQ(out[5], c.dewGiven);
    EXPECT_EQ(out[6], c.rhGiven);
    for (std::size_t f = 7; f < 7 + kCsvColumns.size(); ++f) EXPECT_EQ(out[f], "");
    EXPECT_EQ(AfterFields(rows.at(1 + c.record), 7 + kCsvColumns.size()), c.note);
  }
}

TEST(Epw, TheSameRowsOnAnyBlockSizeAndThreadCount) {
  const std::string fixture = ReadFixture(kThreeDays);
  const Outcome serial = RunEpw(fixture);
  for (std::size_t blockBytes : {std::size_t{1}, std::size_t{7}, std::size_t{300}}) {
    for (unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE("block " + std::to_string(blockBytes) + ", jobs " + std::to_string(jobs));
      const Outcome run = RunEpw(fixture, jobs, blockBytes);
      EXPECT_EQ(run.out, serial.out);
      // Comparing the counts as well as the text checks that the totals do not depend on how the
      // records were shared out among blocks and threads.
      EXPECT_EQ(run.totals.records, serial.totals.records);
    }
  }
}

TEST(Epw, AFileThatIsNotAWeatherFileIsRefusedAtItsLine) {
  const std::string fixture = ReadFixture(kThreeDays);
  // This finds the position just after the eighth line feed, so that the cases can cut or change a
  // header known to be good.
  const std::size_t headerEnd = [&] {
    std::size_t at = 0;
    for (std::size_t i = 0; i < kHeaderLines; ++i) at = fixture.find('\n', at) + 1;
    return at;
  }();
  const std::string header = fixture.substr(0, headerEnd);
  const struct {
    const char* name;
    std::string input;
    std::size_t rows;  // written before the refusal
    std::string errors;
  } cases[] = {
      {"a record cut short: the rows before it are kept", ReadFixture("cut_record.epw"), 5,
       "aerimon-calc: line 14: not an EPW record: 9 fields, fewer than the 10 from the year to "
       "the station pressure\n"},
      {"a CSV", "dry,wet\n20,14\n", 0,
       "aerimon-calc: line 1: not an EPW weather file: its header line 1 begins with 'dry', not "
       "LOCATION\n"},
      {"a header line out of place", header.substr(0, header.find("GROUND")) + "COMMENTS 1,x\n", 0,
       "aerimon-calc: line 4: not an EPW weather file: its header line 4 begins with 'COMMENTS 1', "
       "not GROUND TEMPERATURES\n"},
      {"a header that ends early", header.substr(0, header.find("COMMENTS 1")), 0,
       "aerimon-calc: line 6: the input ends within its header\n"},
      {"an empty file", "", 0, "aerimon-calc: line 1: the input ends within its header\n"},
      {"an elevation that is not a number",
       "LOCATION,a,b,c,d,1,2,3,4,high" + header.substr(header.find('\r')), 0,
       "aerimon-calc: line 1: not an EPW weather file: the elevation of its LOCATION line, "
       "'high', is not a number\n"},
      {"a LOCATION line too short", "LOCATION,a,b\r\n", 0,
       "aerimon-calc: line 1: not an EPW weather file: its LOCATION line has 3 fields, not 10\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned jobs : {1u, 3u}) {
      // A block of 7 bytes is shorter than the word LOCATION, so even the first header name is
      // spread over two blocks.
      const Outcome run = RunEpw(c.input, jobs, 7);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errors, c.errors);
      // When the header is refused nothing is written, not even the row of column names. Otherwise
      // that row counts too: 5 rows make 6 lines.
      EXPECT_EQ(Lines(run.out).size(), c.rows == 0 ? 0 : 1 + c.rows);
    }
  }
}

// The digits are moved as text, so none is lost: "97123.45" becomes "97.12345", and "99" is filled
// up with zeros to "0.099". A number with an exponent keeps its digits and has 3 taken from the
// exponent, e5 becoming e2. Blanks around the number and a plus sign are dropped.
TEST(PascalsToKilopascalsText, MovesThePointWithoutRounding) {
  const struct {
    const char* pascals;
    const char* kilopascals;
  } cases[] = {
      {"101325", "101.325"}, {"99", "0.099"},        {"5.", "0.005"},
      {"-5", "-0.005"},      {"97123.45", "97.12345"}, {" 1000 ", "1.000"},
      {"1.01325e5", "1.01325e2"}, {"+.5", "0.0005"},
  };
  for (const auto& c : cases) EXPECT_EQ(PascalsToKilopascalsText(c.pascals), c.kilopascals);
}

}  // namespace
}  // namespace aerimon::cli
