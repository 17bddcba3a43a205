// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/csv_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/state_fields.h"
#include "csv_run.h"

namespace aerimon::cli {
namespace {

using namespace std::string_literals;


// "dry_c/wet_c" of every row after the header.
std::vector<std::string> RowKeys(const std::string& out) {
  // Splitting at plain commas is enough here because the figures hold no quoted field. An
  // unexpected shape is recorded as a test failure, and the function still returns what it read,
  // so the caller's comparison also shows the rows.
  std::vector<std::string> keys;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  // The header is due even for an empty input. If nothing was written, getline leaves the line
  // empty, and a bare line feed does not equal CsvHeader(), so the check fails. The line feed is
  // added back because getline removes it.
  EXPECT_EQ(line + '\n', CsvHeader());
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    // Reading up to a comma drops an empty last field: "a,b," gives two fields, not three. The
    // count below therefore also fails for a row whose last figure is empty.
    std::string field;
    while (std::getline(row, field, ',')) fields.push_back(field);
    EXPECT_EQ(fields.size(), kCsvColumns.size()) << line;
    // EXPECT_EQ does not leave the function, so a short row still gets here and must not be
    // indexed at 3. Its whole text then stands as the key, which matches no expected "dry/wet"
    // pair and shows up in the failure.
    keys.push_back(fields.size() > 3 ? fields[0] + "/" + fields[3] : line);
  }
  return keys;
}

// The exit status has no field because the tests derive it from the messages: 0 when none are
// expected, otherwise 1. The input is a std::string so that the cases with NUL bytes, written with
// the s suffix, keep their full length.
struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> rows;  // dry_c/wet_c written, in order
  std::string errors;             // messages expected, in order
};

// The rows are compared by their written temperatures, which have one decimal: 18.04 in the input
// comes back as 18.0. Refused lines leave no gap or placeholder among the rows and appear only as
// messages.
TEST(RunCsv, WritesComputedRowsInOrderAndNamesTheRefusedLines) {
  const Case cases[] = {
      {"nothing", "", {}, ""},
      {"header, blank lines, CRLF", "dry,wet\r\n\r\n20,14\r\n \t\r\n25,18.04\r\n",
       {"20.0/14.0", "25.0/18.0"}, ""},
      {"no final line feed", "20,14\n25,18", {"20.0/14.0", "25.0/18.0"}, ""},
      {"header after blank lines", "\n  \ndry,wet\n20,14\n", {"20.0/14.0"}, ""},
      {"a first line starting with a number is a row", "-5,0\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb '-5' is outside 0.0 to 60.0 C\n"},
      {"only the first line can be a header", "dry,wet\nfoo,bar\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 2: dry bulb 'foo' is not a number\n"},
      {"each kind of bad row, good rows kept",
       "dry,wet,pressure,velocity\n"
       "20,14\n"
       "20\n"
       "20,14,98.5,3,1\n"
       "20,abc\n"
       "61,14\n"
       "20,21\n"
       "20,14,101.325,41\n"
       "20,14,98.5 kPa\n"
       "0,0,101.325,40\n",
       {"20.0/14.0", "0.0/0.0"},
       "aerimon-calc: line 3: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"
       "aerimon-calc: line 4: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 5\n"
       "aerimon-calc: line 5: wet bulb 'abc' is not a number\n"
       "aerimon-calc: line 6: dry bulb '61' is outside 0.0 to 60.0 C\n"
       "aerimon-calc: line 7: wet bulb '21' is above dry bulb '20'\n"
       "aerimon-calc: line 8: velocity '41' is outside 0.0 to 40.0 m/s\n"
       "aerimon-calc: line 9: pressure '98.5 kPa' is not a number\n"},
      {"NUL bytes", "20\0,14\n20,14\0\n20,14\n"s, {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb '20\\x00' is not a number\n"
       "aerimon-calc: line 2: wet bulb '14\\x00' is not a number\n"},
      {"a lone carriage return is no line end", "20,14\r25,18\n", {},
       "aerimon-calc: line 1: wet bulb '14\\x0d25' is not a number\n"},
      {"a byte order mark before a first row", "\xEF\xBB\xBF" "20,14\n25,18\n",
       {"20.0/14.0", "25.0/18.0"}, ""},
      {"a byte order mark before a header", "\xEF\xBB\xBF" "dry,wet\n20,14\n", {"20.0/14.0"}, ""},
      {"a long line within the limit", "20,14" + std::string(60000, ' ') + "\n25,18\n",
       {"20.0/14.0", "25.0/18.0"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blocks of 1 and 7 bytes end inside numbers, between CR and LF and within the three bytes of
    // a byte order mark, so whatever is cut there has to be put together again. The default size
    // is run as well, giving six runs per case with the two thread counts.
    for (std::size_t blockBytes : {std::size_t{1}, std::size_t{7}, CsvOptions{}.blockBytes}) {
      for (unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE("block " + std::to_string(blockBytes) + ", jobs " + std::to_string(jobs));
        // The braces fill CsvOptions by position, the number of threads first and then the block
        // size. Changing the order of its first members would swap the two numbers here without a
        // word from the compiler.
        const CsvOutcome run = RunCsvOn(c.input, {jobs, blockBytes});
        EXPECT_EQ(RowKeys(run.out), c.rows);
        EXPECT_EQ(run.errors, c.errors);
        // One refused line is enough for status 1, even though the good rows around it are
        // written.
        EXPECT_EQ(run.status, c.errors.empty() ? 0 : 1);
      }
    }
  }
}

// This makes the same six runs as the test above, with the line limit as a further setting. A case
// built around a small limit has to pass that limit here, since the default is kMaxLineBytes.
void ExpectOnEveryBlockSizeAndThreadCount(const Case& c, std::size_t maxLineBytes = kMaxLineBytes) {
  SCOPED_TRACE(c.name);
  for (std::size_t blockBytes : {std::size_t{1}, std::size_t{7}, CsvOptions{}.blockBytes}) {
    for (unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE("block " + std::to_string(blockBytes) + ", jobs " + std::to_string(jobs));
      const CsvOutcome run = RunCsvOn(c.input, {jobs, blockBytes, maxLineBytes});
      EXPECT_EQ(RowKeys(run.out), c.rows);
      EXPECT_EQ(run.errors, c.errors);
      EXPECT_EQ(run.status, c.errors.empty() ? 0 : 1);
    }
  }
}

// The tool's own header is skipped; a first line that names no column the
// tool knows is a row and is reported when it is not one. (A first line that
// names columns: named_columns_test.cpp.)
TEST(RunCsv, SkipsItsOwnHeaderAndReadsAFirstLineNamingNoColumnAsARow) {
  // The binary case shows how lines are counted. Its bytes hold two line feeds, so there are three
  // lines: the first ends with CRLF, the second is a single control byte, and the third runs to
  // the end of the input, its lone CR ending nothing. Control and NUL bytes are not blanks, so
  // such lines are refused for their one field and not skipped as blank.
  const Case cases[] = {
      {"the whole header", "dry,wet,pressure,velocity\n20,14,98.5,3\n", {"20.0/14.0"}, ""},
      {"a leading part of it", "dry,wet,pressure\n20,14,98.5\n", {"20.0/14.0"}, ""},
      {"blanks, tabs, CRLF and a byte order mark",
       "\xEF\xBB\xBF dry\t, wet ,pressure \r\n20,14\r\n", {"20.0/14.0"}, ""},
      {"quoted numbers", "\"20\",\"14\"\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb '\"20\"' is not a number\n"},
      {"letters", "abc,1\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb 'abc' is not a number\n"},
      {"an empty first field", " ,14\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb '' is not a number\n"},
      {"nan", "nan,14\n", {}, "aerimon-calc: line 1: dry bulb 'nan' is not a number\n"},
      {"another program's column names", "dry_c,wet_c\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb 'dry_c' is not a number\n"},
      {"names without a known column", "temperature,humidity\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: dry bulb 'temperature' is not a number\n"},
      {"binary garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, {},
       "aerimon-calc: line 1: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"
       "aerimon-calc: line 2: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"
       "aerimon-calc: line 3: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"},
      {"NUL bytes and no line end", std::string(5000, '\0'), {},
       "aerimon-calc: line 1: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"},
      {"the header twice", "dry,wet\ndry,wet\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 2: dry bulb 'dry' is not a number\n"},
  };
  for (const Case& c : cases) ExpectOnEveryBlockSizeAndThreadCount(c);
}

// A line longer than the limit is reported with its number and read past;
// the lines around it are read as ever. The limit counts the bytes before
// the line end (LF or CRLF), and a byte order mark is no part of a line.
TEST(RunCsv, ReportsAndSkipsALineLongerThanTheLimit) {
  const std::string tooLong = "aerimon-calc: line 2: longer than 65536 bytes, the most a line may hold\n";
  // The 5 is the length of "20,14", so that text plus the fill is exactly 65536 bytes. One more
  // blank makes 65537 and the line is refused, although its values would read the same.
  const std::string fill = std::string(kMaxLineBytes - 5, ' ');  // "20,14" + fill: the limit
  // With "\r\n" at the end the two end bytes are not counted, and the line at the limit passes.
  // With "\r\r\n" just the last CR belongs to the line end; the first is content, which makes
  // 65537 bytes. A line of blanks alone is normally skipped without a message, but beyond the
  // limit it is reported like the others.
  const Case cases[] = {
      {"one byte beyond the limit", "20,14\n20,14" + fill + " \n25,18\n", {"20.0/14.0", "25.0/18.0"},
       tooLong},
      {"at the limit with CRLF", "20,14\n20,14" + fill + "\r\n25,18\n",
       {"20.0/14.0", "20.0/14.0", "25.0/18.0"}, ""},
      {"beyond it by a carriage return that ends no line", "20,14\n20,14" + fill + "\r\r\n25,18\n",
       {"20.0/14.0", "25.0/18.0"}, tooLong},
      {"at the limit after a byte order mark", "\xEF\xBB\xBF" "20,14" + fill + "\n25,18\n",
       {"20.0/14.0", "25.0/18.0"}, ""},
      {"many times the limit", "20,14\n" + std::string(5 * kMaxLineBytes, '7') + "\n25,18\n",
       {"20.0/14.0", "25.0/18.0"}, tooLong},
      {"blanks beyond the limit", "20,14\n" + std::string(kMaxLineBytes + 9, ' ') + "\n25,18",
       {"20.0/14.0", "25.0/18.0"}, tooLong},
      {"no line end after it", "20,14\n" + std::string(3 * kMaxLineBytes, '\0'), {"20.0/14.0"},
       tooLong},
      {"a header with blanks beyond the limit is no header",
       "dry," + std::string(kMaxLineBytes, ' ') + "wet\n20,14\n", {"20.0/14.0"},
       "aerimon-calc: line 1: longer than 65536 bytes, the most a line may hold\n"},
  };
  // The default limit applies here, the one the lengths above are built from.
  for (const Case& c : cases) ExpectOnEveryBlockSizeAndThreadCount(c);

  // A small limit: lines of every length around it, on every block size.
  const Case small = {"a limit of 8 bytes",
                      "1,1\n12345678\n123456789\n0,0,101.325\n0,0,0\n1234567\r\n123456789\r\n0,0",
                      {"1.0/1.0", "0.0/0.0", "0.0/0.0"},
                      "aerimon-calc: line 2: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"
                      "aerimon-calc: line 3: longer than 8 bytes, the most a line may hold\n"
                      "aerimon-calc: line 4: longer than 8 bytes, the most a line may hold\n"
                      "aerimon-calc: line 6: expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found 1\n"
                      "aerimon-calc: line 7: longer than 8 bytes, the most a line may hold\n"};
  ExpectOnEveryBlockSizeAndThreadCount(small, 8);
}

// Every 97th row refused, the others spread over many blocks and threads:
// the output is that of one thread whatever the jobs and the block size.
TEST(RunCsv, ThreadsAndBlockSizesChangeNothingInTheOutput) {
  std::string input = "dry,wet\n";
  // The temperatures are counted in tenths of a degree, so 603 never comes up and the highest dry
  // bulb is 60.0. Keeping wet at or below dry makes the unmarked lines valid. The loops give 8729
  // lines after the header.
  for (int dry = 0; dry <= 600; dry += 3) {
    for (int wet = 0; wet <= dry; wet += 7) {
      if ((dry + wet) % 97 == 0) input += "x,";
      input += std::to_string(dry / 10) + "." + std::to_string(dry % 10) + "," +
               std::to_string(wet / 10) + "." + std::to_string(wet % 10) + "\r\n";
    }
  }
  const CsvOutcome reference = RunCsvOn(input);
  // The reference is checked first, and by ASSERT, because the comparisons below would also hold
  // between two outputs that are empty or wrong in the same way. It must contain many rows and at
  // least one known message.
  ASSERT_EQ(reference.status, 1);
  ASSERT_GT(RowKeys(reference.out).size(), 8000u);
  ASSERT_NE(reference.errors.find("line 2: dry bulb 'x' is not a number"), std::string::npos);
  struct Setting {
    unsigned jobs;
    std::size_t blockBytes;
  };
  // A line here takes at most 11 bytes with its CRLF, so blocks of 17 bytes on 16 threads give
  // very small pieces of work that can finish out of order. Blocks of 1 byte are smaller than a
  // line, and those of 4096 hold hundreds.
  const Setting settings[] = {{1, 1}, {2, 64}, {4, 1000}, {8, 4096}, {16, 17}};
  for (const Setting& s : settings) {
    SCOPED_TRACE("jobs " + std::to_string(s.jobs) + ", block " + std::to_string(s.blockBytes));
    const CsvOutcome run = RunCsvOn(input, {s.jobs, s.blockBytes});
    EXPECT_EQ(run.status, reference.status);
    // EXPECT_TRUE on the comparison keeps a failure short, where EXPECT_EQ would print both
    // outputs with their thousands of rows.
    EXPECT_TRUE(run.out == reference.out);
    EXPECT_EQ(run.errors, reference.errors);
  }
}

// Accepts `room` bytes, then fails every write with `error` in errno, as a
// closed pipe (EPIPE) or a full disk (ENOSPC) does.
class FailingAfter : public std::streambuf {
 public:
  FailingAfter(std::size_t room, int error) : room_(room), error_(error) {}
  // The test reads this after the run to see how much was accepted. It grows with accepted writes
  // alone and so cannot pass the room given.
  std::size_t taken = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    // A write is taken whole or not at all. With room for 5000 bytes and 4900 taken, a write of
    // 200 takes nothing and returns 0, which makes the stream set its badbit. errno is set on each
    // refused write, so with an error of 0 it is cleared and there is no reason to report.
    if (taken + static_cast<std::size_t>(n) > room_) {
      errno = error_;
      return 0;
    }
    taken += static_cast<std::size_t>(n);
    return n;
  }
  // The buffer has no put area, so single characters arrive here and are counted like a write of
  // one byte. The null pointer does no harm because xsputn looks at the length and not at the
  // bytes.
  int_type overflow(int_type c) override {
    // By the rules of streambuf, overflow with eof carries no character. Returning not_eof reports
    // success without using up any room.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
  int error_;
};

// The input is 120000 bytes read in blocks of 1024, so many blocks are still to come when the sink
// gives up. The message must nevertheless appear once, and the status is 1 even for a closed pipe,
// where nothing is said.
TEST(RunCsv, StopsWithAnErrorWhenTheOutputFailsAndSaysWhyOnce) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "20,14\n";
  struct Failure {
    int error;
    const char* message;
  };
  const Failure failures[] = {
      {EPIPE, ""},  // the reader went away: nothing to tell
      {ENOSPC, "aerimon-calc: the output could not be written: No space left on device\n"},
      {EIO, "aerimon-calc: the output could not be written: Input/output error\n"},
      {0, "aerimon-calc: the output could not be written\n"},
  };
  for (const Failure& failure : failures) {
    // With no room the first write already fails. With 5000 bytes some output is accepted before
    // the failure, which then falls in the middle of the run.
    for (std::size_t room : {std::size_t{0}, std::size_t{5000}}) {
      for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE("errno " + std::to_string(failure.error) + ", room " + std::to_string(room) +
                     ", jobs " + std::to_string(jobs));
        std::istringstream in(input);
        FailingAfter sink(room, failure.error);
        std::ostream out(&sink);
        std::ostringstream errors;
        EXPECT_EQ(RunCsv(in, out, errors, {jobs, 1024}), 1);
        EXPECT_LE(sink.taken, room);
        EXPECT_EQ(errors.str(), failure.message);
      }
    }
  }
}

// Gives `good` bytes of rows, then fails as a broken device does.
class BrokenInput : public std::streambuf {
 public:
  // The get area points into the member and not into the argument, which is gone after the
  // constructor. It can be set in the body because good_ is initialised by then.
  explicit BrokenInput(std::string good) : good_(std::move(good)) {
    setg(good_.data(), good_.data(), good_.data() + good_.size());
  }

 protected:
  // This is called when the given bytes are used up. An istream's read functions catch the
  // exception and set badbit, which sets a broken read apart from a plain end of input.
  int_type underflow() override { throw std::runtime_error("read error"); }

 private:
  std::string good_;
};

TEST(RunCsv, ReportsAnInputThatCannotBeRead) {
  for (unsigned jobs : {1u, 4u}) {
    SCOPED_TRACE(jobs);
    BrokenInput source("20,14\n25,18\n");
    std::istream in(&source);
    std::ostringstream out, errors;
    // The 12 good bytes fill three blocks of 4, so the failure comes on a later read than the
    // rows. Both rows must still be written, and the message carries no line number.
    EXPECT_EQ(RunCsv(in, out, errors, {jobs, 4}), 1);
    EXPECT_EQ(RowKeys(out.str()), (std::vector<std::string>{"20.0/14.0", "25.0/18.0"}));
    EXPECT_EQ(errors.str(), "aerimon-calc: the input could not be read\n");
  }
}

}  // namespace
}  // namespace aerimon::cli
