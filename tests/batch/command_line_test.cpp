// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/command_line.h"

#include "aerimon/version.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace aerimon::cli {
namespace {

// Runs the whole command line in memory and checks its exit status, its output and its error text
// together. RunWith feeds the arguments and a string as standard input to RunCommandLine and
// returns what came back as an Outcome. The tests keep two kinds of failure apart: arguments that
// make no sense end with kExitUsage and the usage text, while values that cannot be calculated end
// with kExitRefused and one message. Output that cannot be written needs a stream that fails, so
// that test calls RunCommandLine directly with a FullDevice.
struct Outcome {
  int status;
  std::string out, errors;
};

// The arguments are views and own no text; the tests pass string literals, which outlive the call.
Outcome RunWith(std::vector<std::string_view> arguments, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, errors;
  const int status = RunCommandLine(arguments, in, out, errors);
  return {status, out.str(), errors.str()};
}

TEST(CommandLine, RefusesWhatItCannotRunWithTheUsage) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* problem;
  };
  const Case cases[] = {
      {{}, "give DRY and WET, or --csv"},
      {{"20"}, "give DRY and WET, or --csv"},
      {{"20", "14", "98"}, "give DRY and WET, or --csv"},
      {{"20", "14", "--pressure"}, "--pressure needs a value"},
      {{"20", "14", "--velocity", "1", "--velocity", "2"}, "--velocity is given twice"},
      {{"20", "14", "--bogus"}, "unknown option '--bogus'"},
      {{"20", "14", "--jobs", "2"}, "--jobs goes with --csv"},
      {{"--csv", "20", "14"}, "--csv takes its values from standard input only"},
      {{"--csv", "--pressure", "98"}, "--csv takes its values from standard input only"},
      {{"--csv", "--jobs", "0"}, "--jobs takes a whole number from 1 to 256"},
      {{"--csv", "--jobs", "4x"}, "--jobs takes a whole number"},
      {{"--csv", "--jobs", "-1"}, "--jobs takes a whole number"},
      {{"--csv", "--jobs", "100000"}, "--jobs takes a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // A valid row waits on the input in every case, so the empty output below shows that a refused
    // --csv run did not calculate it.
    const Outcome run = RunWith(c.arguments, "20,14\n");
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    // Only the start is compared, which lets a row give a shortened problem: "--jobs takes a whole
    // number" also matches the message that goes on with "from 1 to 256".
    EXPECT_TRUE(run.errors.starts_with(std::string("aerimon-calc: ") + c.problem)) << run.errors;
    EXPECT_NE(run.errors.find("usage: aerimon-calc DRY WET"), std::string::npos);
  }
}

TEST(CommandLine, PrintsOneState) {
  // Options stand before and after the two temperatures, so DRY and WET are found by their order
  // among the plain arguments, not by position.
  const Outcome run = RunWith({"--velocity", "10", "20", "14", "--pressure", "100.000"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.out.starts_with("Dry Bulb Temperature = 20.0 Celsius\n")) << run.out;
  // Given as 100.000 but printed as 100: the number is formatted anew, not echoed.
  EXPECT_NE(run.out.find("\nBarometric Pressure = 100 kPa\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nVelocity = 10.0 m/s\n"), std::string::npos) << run.out;
  // 10 m/s at 100 kPa and 20.0 C: 100 x 100 x 0.6 / 101.325 x 293 / 293.
  EXPECT_NE(run.out.find("\nVelocity Pressure = 59.22 Pa\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with(" Celsius\n")) << run.out;
}

TEST(CommandLine, RefusesAStateTheWindowWouldClamp) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* message;
  };
  // 1e400 is too large for a double. As a dry bulb it gets the ordinary range message, but
  // pressure has no such range to name and gets a message of its own. "98.5 kPa" is refused whole,
  // not read as 98.5.
  const Case cases[] = {
      {{"-5", "0"}, "aerimon-calc: dry bulb '-5' is outside 0.0 to 60.0 C\n"},
      {{"75", "14"}, "aerimon-calc: dry bulb '75' is outside 0.0 to 60.0 C\n"},
      {{"20", "25"}, "aerimon-calc: wet bulb '25' is above dry bulb '20'\n"},
      {{"20", "14", "--pressure", "98.5 kPa"}, "aerimon-calc: pressure '98.5 kPa' is not a number\n"},
      {{"20", "14", "--pressure", "1e400"},
       "aerimon-calc: pressure '1e400' is out of range (its magnitude is beyond 1.8e308)\n"},
      {{"1e400", "14"}, "aerimon-calc: dry bulb '1e400' is outside 0.0 to 60.0 C\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = RunWith(c.arguments);
    EXPECT_EQ(run.status, kExitRefused);
    EXPECT_EQ(run.out, "");
    // Compared in full, so a usage text after the message would fail here.
    EXPECT_EQ(run.errors, c.message);
  }
}

TEST(CommandLine, RunsTheBatchAndGivesHelp) {
  const Outcome batch = RunWith({"--jobs", "2", "--csv"}, "dry,wet\n20,14\n");
  EXPECT_EQ(batch.status, kExitOk);
  // Skips the header row of the output. What remains must be exactly one record, so the input's
  // own "dry,wet" line must not yield a second. The input has no pressure or velocity, and the
  // record shows 101.325 and 0.0 for them.
  EXPECT_EQ(batch.out.substr(batch.out.find('\n') + 1),
            "20.0,293.2,68.0,14.0,287.2,57.2,51.02,38.60,8.92,0.00749,9.69,101.325,0.0,0.00\n");
  const Outcome help = RunWith({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_TRUE(help.out.starts_with("usage: aerimon-calc DRY WET")) << help.out;
}

// --version wins wherever it stands, even after --csv with a row waiting on the input.
TEST(CommandLine, VersionIsTheProjectsAndStopsTheRun) {
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"--version"}, {"--version", "20", "14"},
        {"--csv", "--version"}}) {
    const Outcome run = RunWith(arguments, "20,14\n");
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, "aerimon-calc " + std::string(kVersion) + "\n");
    EXPECT_EQ(run.errors, "");
  }
}

// Fails every write with ENOSPC, as a full disk does.
class FullDevice : public std::streambuf {
 protected:
  // Taking fewer characters than offered makes the ostream set its badbit; errno carries the
  // reason that the message later names.
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
  // Single characters arrive here, as the buffer has no put area. An eof argument brings no
  // character to write, so it is answered with a value other than eof, which means success.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST(CommandLine, SaysOnceWhyTheOutputCouldNotBeWritten) {
  const std::vector<std::vector<std::string_view>> runs = {
      {"20", "14"}, {"--help"}, {"--version"}, {"--csv"}, {"--csv", "--jobs", "3"}};
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.front());
    // Two rows, so a batch that reported the failure for each of them would print the message
    // twice and fail the comparison below.
    std::istringstream in("20,14\n25,18\n");
    FullDevice full;
    std::ostream out(&full);
    std::ostringstream errors;
    EXPECT_EQ(RunCommandLine(arguments, in, out, errors), kExitRefused);
    EXPECT_EQ(errors.str(), "aerimon-calc: the output could not be written: No space left on device\n");
  }
}

}  // namespace
}  // namespace aerimon::cli
