// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/named_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/state_fields.h"
#include "csv_run.h"
#include "batch/wet_bulb_from_humidity.h"

namespace aerimon::cli {
namespace {


// The row the tool writes for a positional line.
std::string Row(const std::string& positional) {
  // Expected rows are made by the tool itself from a line without a header, so the named tests
  // check that both ways of reading agree, and not the figures as such. The result keeps its line
  // feed and can be joined straight to other rows.
  const CsvOutcome run = RunCsvOn(positional + "\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.out.substr(CsvHeader().size());
}

// This gives a positional line for Row. Positions are tenths of a degree, so a dry bulb of 20 is
// passed as 200, and a wet bulb of 140 is written "14.0". If no wet bulb is found the check fails,
// and value_or(0) keeps the rest of the function defined.
std::string WetForDew(const char* dry, std::int16_t dryPosition, double dew) {
  const std::optional<std::int16_t> wet = WetBulbPositionForDewPoint(dryPosition, 101.325, dew);
  EXPECT_TRUE(wet);
  return std::string(dry) + "," + std::to_string(wet.value_or(0) / 10) + "." +
         std::to_string(wet.value_or(0) % 10);
}

// The status is given for each case because it does not follow from the messages alone: a refused
// row gives 1 and a wrong header gives 2.
struct Case {
  const char* name;
  std::string input;
  std::string out;     // the whole output
  std::string errors;  // the messages, in order
  int status;
};

// The whole output is compared, header included, so a carried column in the wrong place or a
// changed quote fails here. Blocks of 1 and 7 bytes cut through names and quoted fields.
void ExpectOnEveryBlockSizeAndThreadCount(const Case& c) {
  SCOPED_TRACE(c.name);
  for (std::size_t blockBytes : {std::size_t{1}, std::size_t{7}, CsvOptions{}.blockBytes}) {
    for (unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE("block " + std::to_string(blockBytes) + ", jobs " + std::to_string(jobs));
      const CsvOutcome run = RunCsvOn(c.input, {jobs, blockBytes});
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.errors, c.errors);
      EXPECT_EQ(run.status, c.status);
    }
  }
}

TEST(NamedColumns, InAnyOrderWithOtherColumnsCarriedBeforeTheFigures) {
  // Carried columns come first in their input order, then the given humidity, then the figures. So
  // "time,dry,rh,sensor" becomes "time,sensor,rh_given," and the figures. A wet column adds no
  // such field. Blanks around a given humidity are removed, while a carried quoted field keeps its
  // quotes. A humidity of 51.02 at 20 C gives the figures of a wet bulb of 14.
  const std::string header = CsvHeader();
  const Case cases[] = {
      {"the tool's names in another order", "wet,dry\n14,20\n", header + Row("20,14"), "", 0},
      {"any case, blanks around", " Velocity ,PRESSURE,dry,\tWet \n3,98.5,25,18\n",
       header + Row("25,18,98.5,3"), "", 0},
      {"carried columns in their order, then the given humidity",
       "time,dry,rh,sensor\n2024-01-01T00:00,20, 51.02 ,s1\n",
       "time,sensor,rh_given," + header + "2024-01-01T00:00,s1,51.02," + Row("20,14"), "", 0},
      {"a dew point", "dry,dew\n20,9.69\n",
       "dew_given," + header + "9.69," + Row(WetForDew("20", 200, 9.69)), "", 0},
      {"quoted fields: carried as written, values read without their quotes",
       "\"time, local\",dry,\"wet\"\n\"2024-01-01, 00:00\",\"20\", \"14\" \n",
       "\"time, local\"," + header + "\"2024-01-01, 00:00\"," + Row("20,14"), "", 0},
      {"a doubled quote inside a carried field", "id,dry,wet\n\"a \"\"b\"\"\",20,14\n",
       "id," + header + "\"a \"\"b\"\"\"," + Row("20,14"), "", 0},
      {"an empty carried field", "dry,note,wet\n20,,14\n", "note," + header + "," + Row("20,14"),
       "", 0},
      {"the names after blank lines and a byte order mark", "\xEF\xBB\xBF\n \ndry,rh\n20,51.02\n",
       "rh_given," + header + "51.02," + Row("20,14"), "", 0},
  };
  for (const Case& c : cases) ExpectOnEveryBlockSizeAndThreadCount(c);
}

TEST(NamedColumns, RefusesRowsThatDoNotFitTheirNames) {
  const std::string header = "id,rh_given," + CsvHeader();
  const Case cases[] = {
      {"a quote left open, then too few fields", "id,dry,rh\n\"open,20,50\n20\nok,20,51.02\n",
       header + "ok,51.02," + Row("20,14"),
       "aerimon-calc: line 2: a quoted field is not closed on its line\n"
       "aerimon-calc: line 3: expected 3 fields, as the header names them, found 1\n",
       1},
      {"text after a closing quote", "id,dry,rh\n\"a\"b,20,50\n", header,
       "aerimon-calc: line 2: a quoted field is followed by more than blanks before its comma\n",
       1},
      {"a humidity above the highest a wet bulb gives", "id,dry,rh\na,20,100.01\n", header,
       "aerimon-calc: line 2: rh '100.01' is not reached: the highest relative humidity a wet "
       "bulb gives at dry bulb 20.0 C is 100.00 %\n",
       1},
      {"a humidity that is not a number", "id,dry,rh\na,60,abc\n", header,
       "aerimon-calc: line 2: rh 'abc' is not a number\n", 1},
      {"the dry bulb's range holds as for every row", "id,dry,rh\na,65,50\n", header,
       "aerimon-calc: line 2: dry bulb '65' is outside 0.0 to 60.0 C\n", 1},
  };
  for (const Case& c : cases) ExpectOnEveryBlockSizeAndThreadCount(c);

  // A dew point is first turned into a relative humidity, which the message then quotes. Just the
  // leading digits are compared here, so the test does not depend on the last decimals.
  const CsvOutcome dew = RunCsvOn("dry,dew\n20,25\n20,-60\n");
  EXPECT_EQ(dew.status, 1);
  // Position 0 means that the message is the first one and that nothing was written before it.
  EXPECT_EQ(dew.errors.find("aerimon-calc: line 2: dew point '25' is not reached: it gives a "
                            "relative humidity of 1"),
            0u)
      << dew.errors;
  // The line feed at the front makes sure that the message begins a line of its own.
  EXPECT_NE(dew.errors.find("\naerimon-calc: line 3: dew point '-60' is not reached: it gives a "
                            "relative humidity of 0.0"),
            std::string::npos)
      << dew.errors;
  EXPECT_NE(dew.errors.find("the lowest relative humidity a wet bulb from 0.0 C gives at dry "
                            "bulb 20.0 C is "),
            std::string::npos);
}

// A sink sends every row the general route (ReadStateWithHumidity, the
// state's texts) and adds no column.
class Ignoring : public StateSink {
 public:
  // The point is empty and Add drops it, so having the sink leaves the output alone and the two
  // runs below can be compared byte for byte.
  Point Summarise(const display::StateInputs&, const display::StateTexts&) const override {
    return {};
  }
  void Add(const Point&) override {}
};

// Rows whose values are plain are read and written straight from their
// numbers: the very bytes and messages of the general route, for every
// humidity kind, with and without pressure and velocity columns, carried
// columns, and values the direct route leaves to the general one.
TEST(NamedColumns, PlainRowsGiveTheGeneralRouteBytes) {
  // The lists mix plain values with ones that are not, such as quoted numbers, "5e1", "50." and
  // "1e400", which is beyond the range of a double. Some lines are refused: "an id, with
  // commas,20,14" splits into four fields where the header names three. The messages are therefore
  // compared as well as the rows.
  std::vector<std::string> inputs = {
      "id,dry,wet\na,20,14\nb, 20.05 ,\t14.0\nc,20,20.1\nd,60.04,0\n\"e\",20,14\n"
      "a longer id,20,\"14\"\na longer id,20.0,14,\nan id, with commas,20,14\n",
      "wet,velocity,dry,pressure\n14,3,20,98.5\n14,40.1,20,95\n14,3,20,95 kPa\n14,,20,95\n",
      "dry,rh,pressure\n20,51.02,101.325\n20,51.02,-300\n20,119.69,-300\n20,50,1e5\n"
      "20,50,abc\n0,100\n0,99.99\n20,100.001\n20,5.28\n20,1e400\n20,-0.005\n20,\"51.02\"\n"
      "20,51.0249\n20,5e1\n20,+51\n20,.5e2\n20,50.\n",
      "dry,dew,velocity\n20,9.69,0\n20,20,1\n20,20.1,2\n20,-60,3\n20,-273.15,0\n20,abc,0\n"
      "60,59.69,40\n0,0,0\n25,1e3,0\n",
  };
  // Every shown humidity over a lattice of states, integer humidities and
  // dew points, at two pressures.
  for (const char* pressure : {"101.325", "84.1"}) {
    // Both texts grow together over the lattice: for each state one gets the relative humidity the
    // tool shows and the other the dew point.
    std::string rh = std::string("dry,pressure,rh\n"), dew = "dry,pressure,dew\n";
    for (int dry = 0; dry <= 600; dry += 13) {
      const std::string dryText = std::to_string(dry / 10) + "." + std::to_string(dry % 10);
      for (int wet = 0; wet <= dry; wet += 7) {
        const std::string row = Row(dryText + "," + std::to_string(wet / 10) + "." +
                                    std::to_string(wet % 10) + "," + pressure);
        std::size_t field = 0, at = 0;
        // After six commas the position is at the seventh column, the relative humidity. The
        // second loop goes on from there with the same counter, and after ten commas it stands at
        // the eleventh, the dew point. Changing the order of the output columns would put other
        // figures under these names.
        for (; field < 6; ++field) at = row.find(',', at) + 1;
        rh += dryText + "," + pressure + "," + row.substr(at, row.find(',', at) - at) + "\n";
        for (; field < 10; ++field) at = row.find(',', at) + 1;
        dew += dryText + "," + pressure + "," + row.substr(at, row.find(',', at) - at) + "\n";
      }
      // These are 0, 9, 18 and so on up to 99 percent, whether or not a wet bulb gives them. At a
      // dry bulb of 0.0 just 100 percent is reached, so the values there lead to refusals, which
      // must also agree.
      for (int percent = 0; percent <= 100; percent += 9) {
        rh += dryText + "," + pressure + "," + std::to_string(percent) + "\n";
      }
    }
    inputs.push_back(rh);
    inputs.push_back(dew);
  }
  Ignoring sink;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.substr(0, input.find('\n')));
    const CsvOutcome direct = RunCsvOn(input);
    CsvOptions general;
    // The sink is the one setting in which the two runs differ, so a difference in the results
    // comes from the route taken.
    general.sink = &sink;
    const CsvOutcome expected = RunCsvOn(input, general);
    EXPECT_EQ(direct.out, expected.out);
    EXPECT_EQ(direct.errors, expected.errors);
    EXPECT_EQ(direct.status, expected.status);
    // Two line feeds mean the header and at least one row. Without this check, two runs that
    // refused every line would pass as equal.
    EXPECT_GE(std::count(direct.out.begin(), direct.out.end(), '\n'), 2);  // some rows
  }
}

// Rows given by rh are read several at a time, their wet bulbs found side
// by side: what each line gives, and the order of the messages, are those of
// the lines one by one, whatever lies between them (blank lines, a line too
// long, rows refused, quoted rows) and wherever a block ends.
TEST(NamedColumns, RowsReadTogetherKeepTheirOrder) {
  // Input, expected output and expected messages are built side by side in one loop, so their
  // order is that of the lines.
  std::string input = "id,dry,rh\n", out = "id,rh_given," + CsvHeader(), errors;
  for (int i = 0; i < 40; ++i) {
    const std::string id = std::to_string(i);
    const int line = i + 2;
    // The four special kinds never meet for an i below 40: 3, 14, 25 and 36 are out of reach, 7,
    // 20 and 33 too long, 5, 22 and 39 blank, and 9 and 28 quoted. That leaves 28 plain rows in
    // runs of different lengths between them.
    if (i % 11 == 3) {
      input += id + ",20,100.01\n";
      errors += "aerimon-calc: line " + std::to_string(line) +
                ": rh '100.01' is not reached: the highest relative humidity a wet bulb gives "
                "at dry bulb 20.0 C is 100.00 %\n";
    } else if (i % 13 == 7) {
      // Sixty digits after the id and a comma go beyond the limit of 50 set below, while the other
      // lines stay well under it.
      input += id + "," + std::string(60, '2') + "\n";
      errors += "aerimon-calc: line " + std::to_string(line) +
                ": longer than 50 bytes, the most a line may hold\n";
    } else if (i % 17 == 5) {
      // A blank line gives neither a row nor a message, but it still counts in the numbers of the
      // lines after it.
      input += " \t\n";
    } else if (i % 19 == 9) {
      input += "\"" + id + "\",20,51.02\n";
      // The id is carried with its quotes, so the expected row has them too, though its figures
      // are those of the plain rows.
      out += "\"" + id + "\",51.02," + Row("20,14");
    } else {
      input += id + ",20,51.02\n";
      out += id + ",51.02," + Row("20,14");
    }
  }
  CsvOptions options;
  options.maxLineBytes = 50;
  // Blocks of 1 byte are shorter than a line, while one of 100 can hold about eight of the plain
  // lines, so groups of rows are cut off at different places.
  for (std::size_t blockBytes : {std::size_t{1}, std::size_t{100}, CsvOptions{}.blockBytes}) {
    for (unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE("block " + std::to_string(blockBytes) + ", jobs " + std::to_string(jobs));
      options.blockBytes = blockBytes;
      options.jobs = jobs;
      const CsvOutcome run = RunCsvOn(input, options);
      EXPECT_EQ(run.out, out);
      EXPECT_EQ(run.errors, errors);
      EXPECT_EQ(run.status, 1);
    }
  }
}

// A wrong header stops the run before anything is written: the output is empty, without even the
// column names, and the status is 2 in place of the 1 for refused rows. There is a single message,
// whatever rows follow.
TEST(NamedColumns, AHeaderNamingColumnsWronglyIsAUsageError) {
  const Case cases[] = {
      {"two humidity columns", "dry,wet,rh\n20,14,51\n", "",
       "aerimon-calc: line 1: the header names two humidity columns, wet and rh: give one of "
       "wet, rh or dew\n",
       2},
      {"no humidity column", "time,dry\n1,20\n", "",
       "aerimon-calc: line 1: the header names no humidity column: give one of wet, rh or dew\n",
       2},
      {"no dry column", "time,Rh\n1,20\n", "",
       "aerimon-calc: line 1: the header names no dry column (the dry bulb, deg C)\n", 2},
      {"a column twice", "dry,DRY,wet\n", "",
       "aerimon-calc: line 1: the header names the column dry twice\n", 2},
      {"after blank lines", "\n\r\n\ndew,rh,dry\n", "",
       "aerimon-calc: line 4: the header names two humidity columns, dew and rh: give one of "
       "wet, rh or dew\n",
       2},
  };
  for (const Case& c : cases) ExpectOnEveryBlockSizeAndThreadCount(c);
}

}  // namespace
}  // namespace aerimon::cli
