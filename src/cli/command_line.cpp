// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "aerimon/version.h"
#include "cli/csv_stream.h"
#include "cli/row_input.h"
#include "cli/state_fields.h"
#include "psychro/state.h"

namespace aerimon::cli {
namespace {

// Turns the argument list into one of four runs: the usage text, the version, a CSV batch or the
// figures for a single state. RunCommandLine has ParseOptions sort the arguments into Options,
// then tries help, version and CSV in that order, and reaches RunOneState only with exactly two
// values. Combinations that do not go together are refused before a row is read or a state
// computed, through UsageError, which adds the usage text to the problem.
constexpr unsigned kMaxJobs = 256;

constexpr std::string_view kUsage =
    "usage: aerimon-calc DRY WET [--pressure KPA] [--velocity M_S]\n"
    "       aerimon-calc --csv [--jobs N] < rows.csv\n"
    "       aerimon-calc --help | --version\n"
    "\n"
    "DRY and WET are the dry- and wet-bulb temperatures in degrees Celsius\n"
    "(0.0 to 60.0, wet not above dry), KPA the barometric pressure (default\n"
    "101.325), M_S the air velocity (0.0 to 40.0, default 0).\n"
    "--csv reads rows dry,wet[,pressure[,velocity]] from standard input and\n"
    "writes one row of results per row; --jobs N computes on N threads.\n";

// The views point into the caller's arguments, so Options must not outlive them. An empty optional
// means the option was not given, which is not the same as one given an empty text.
struct Options {
  bool help = false;
  bool version = false;
  bool csv = false;
  std::optional<std::string_view> jobs, pressure, velocity;
  std::vector<std::string_view> values;
};

int UsageError(std::ostream& errors, std::string_view problem) {
  errors << "aerimon-calc: " << problem << '\n' << kUsage;
  return kExitUsage;
}

// An argument beginning "--" (or "-h") is an option; anything else, "-5"
// included, is a value, so negative numbers reach the range check.
std::optional<std::string> ParseOptions(std::span<const std::string_view> arguments,
                                        Options& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--csv") {
      options.csv = true;
    } else if (argument == "--jobs" || argument == "--pressure" || argument == "--velocity") {
      if (i + 1 == arguments.size()) return std::string(argument) + " needs a value";
      // A reference to the member itself, so one duplicate check and one store serve all three
      // options.
      std::optional<std::string_view>& slot = argument == "--jobs"       ? options.jobs
                                              : argument == "--pressure" ? options.pressure
                                                                         : options.velocity;
      if (slot) return std::string(argument) + " is given twice";
      // The next argument is taken whatever it looks like, so --velocity -5 stores -5; the
      // increment keeps it from being read again as a value.
      slot = arguments[++i];
    } else if (argument.starts_with("--")) {
      return "unknown option " + QuoteForMessage(argument);
    } else {
      options.values.push_back(argument);
    }
  }
  return std::nullopt;
}

// from_chars skips no blanks, takes no plus sign and stops at the first character that is no
// digit, so the end check refuses "4x". A count too large for unsigned comes back as an error.
// Both 1 and 256 are accepted.
std::optional<unsigned> ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    return std::nullopt;
  }
  return jobs;
}

// Needs exactly two entries in options.values, which RunCommandLine checks first. Pressure and
// velocity keep TypedState's defaults unless given.
int RunOneState(const Options& options, std::ostream& out, std::ostream& errors) {
  TypedState typed{options.values[0], options.values[1]};
  if (options.pressure) typed.pressure = *options.pressure;
  if (options.velocity) typed.velocity = *options.velocity;
  const StateReading reading = ReadState(typed);
  if (reading.error) {
    errors << "aerimon-calc: " << *reading.error << '\n';
    return kExitRefused;
  }
  out << ReportText(reading.inputs, psychro::ComputeState(reading.inputs));
  // Flushed before the stream is tested, so that a write that fails only when the buffer empties
  // still changes the exit status.
  out.flush();
  return out ? kExitOk : kExitRefused;
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments, std::istream& in,
                   std::ostream& out, std::ostream& errors) {
  Options options;
  // Parsing covers all arguments before help is looked at, so --help beside an unknown option is a
  // usage error.
  if (auto problem = ParseOptions(arguments, options)) return UsageError(errors, *problem);
  if (options.help) {
    out << kUsage;
    out.flush();
    return out ? kExitOk : kExitRefused;
  }
  if (options.version) {
    out << "aerimon-calc " << kVersion << '\n';
    out.flush();
    return out ? kExitOk : kExitRefused;
  }
  if (options.csv) {
    if (!options.values.empty() || options.pressure || options.velocity) {
      return UsageError(errors, "--csv takes its values from standard input only");
    }
    CsvOptions csv;
    if (options.jobs) {
      const std::optional<unsigned> jobs = ParseJobs(*options.jobs);
      if (!jobs) {
        return UsageError(errors, "--jobs takes a whole number from 1 to " +
                                      std::to_string(kMaxJobs));
      }
      csv.jobs = *jobs;
    }
    return RunCsv(in, out, errors, csv);
  }
  if (options.jobs) return UsageError(errors, "--jobs goes with --csv");
  if (options.values.size() != 2) return UsageError(errors, "give DRY and WET, or --csv");
  return RunOneState(options, out, errors);
}

}  // namespace aerimon::cli
