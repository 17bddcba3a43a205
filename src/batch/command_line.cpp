// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/command_line.h"

#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "aerimon/version.h"
#include "batch/chart_run.h"
#include "batch/csv_stream.h"
#include "batch/reference_fields.h"
#include "batch/row_input.h"
#include "batch/standard_streams.h"
#include "batch/state_fields.h"
#include "batch/weather_run.h"
#include "display/state_texts.h"

namespace aerimon::cli {
namespace {

// Takes one invocation of the tool from its arguments to its exit status. ParseOptions only sorts
// the arguments into Options; RunCommandLine then checks how they combine, opens the chart and the
// weather run, refuses closed standard streams, and computes either one state or a stream of rows.
// The chart is finished after the rows, and its failure can only turn a good status into a
// refusal. When the chart goes to a file, the rows pass through a buffer that hides a departed
// reader from the run, and the departure is added to the status at the end.
constexpr unsigned kMaxJobs = 256;

// Written to standard output for --help and to the error stream after every usage error. The
// ranges and defaults in it are plain text and must be kept in step by hand; only the line limit
// is tied to its constant, by the assertion below.
constexpr std::string_view kUsage =
    "usage: aerimon-calc DRY WET [--pressure KPA] [--velocity M_S] [--reference]\n"
    "                    [--chart FILE ...]\n"
    "       aerimon-calc --csv [--jobs N] [--reference] [--chart FILE ...]\n"
    "                    [--zone NAME ...] [--zone-summary [FILE]] < rows.csv\n"
    "       aerimon-calc --epw FILE [--jobs N] [--reference] [--chart FILE ...]\n"
    "                    [--zone NAME ...] [--zone-summary [FILE]]\n"
    "       aerimon-calc --help | --version\n"
    "\n"
    "DRY and WET are the dry- and wet-bulb temperatures in degrees Celsius\n"
    "(0.0 to 60.0, wet not above dry), KPA the barometric pressure (default\n"
    "101.325), M_S the air velocity (0.0 to 40.0, default 0).\n"
    "--csv reads rows dry,wet[,pressure[,velocity]] from standard input and\n"
    "writes one row of results per row; --jobs N computes on N threads.\n"
    "--reference adds the ASHRAE 2017 handbook's figures for the same state\n"
    "and the differences (the calculator's minus the handbook's).\n"
    "The first line may be the header dry,wet,pressure,velocity or its first\n"
    "two or three names (blanks around names and a UTF-8 byte order mark\n"
    "allowed); it is skipped. Every other line but a blank one is a row: one\n"
    "that is not, or that is longer than 65536 bytes, is reported on standard\n"
    "error with its line number and left out, and the exit status is 1.\n"
    "The first line may instead name the columns in any order: dry and one of\n"
    "wet, rh (%) or dew (deg C), optionally pressure and velocity; other columns\n"
    "are carried through. rh and dew give the wet bulb whose relative humidity\n"
    "as the calculator shows it is nearest.\n"
    "--epw FILE reads an EnergyPlus weather file (- for standard input): one\n"
    "row per record, with a note where the record has no figures.\n"
    "--zone NAME adds a column in_NAME: whether the row's given state lies in\n"
    "the envelope recommended, A1, A2, A3 or A4 (ASHRAE TC 9.9 Thermal\n"
    "Guidelines, 4th edition) or NAME:dry=LO..HI,rh=LO..HI,dew=LO..HI;\n"
    "--zone-summary [FILE] writes the records inside each zone after the run\n"
    "(to standard error, or to FILE).\n"
    "\n"
    "Either form also draws its states on a psychrometric chart:\n"
    "  --chart FILE             FILE.svg, FILE.png or FILE.pdf; - for standard\n"
    "                           output (then the rows are not written there)\n"
    "  --chart-format F         svg, png or pdf, whatever FILE's name\n"
    "  --chart-pressure KPA     the chart's pressure (default: the first state's)\n"
    "  --chart-max-moisture X   top of the moisture axis, kg/kg (default 0.030)\n"
    "  --chart-style S          psychrometric (default) or mollier (h-x diagram)\n";

static_assert(kMaxLineBytes == 65536, "the usage names the line limit");

// The views point into the arguments given to RunCommandLine and are valid only as long as those
// are. An empty optional means "not given", which is also how ParseOptions notices an option given
// twice.
struct Options {
  bool help = false;
  bool version = false;
  // Also set for --epw, once RunCommandLine has checked that the two were not given together.
  bool csv = false;
  bool reference = false;
  std::optional<std::string_view> jobs, pressure, velocity;
  std::vector<std::string_view> values;
  ChartOptions chart;
  WeatherOptions weather;
};

// Writes the text and flushes; on failure says so once on `errors`.
int WriteAll(std::ostream& out, std::ostream& errors, std::string_view text) {
  // Cleared first, so that a failure that sets no errno is not reported with the reason of some
  // earlier call.
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Without the flush, a failure to write buffered text would not show in the test that follows.
  out.flush();
  if (out) return kExitOk;
  ReportOutputFailure(errors, errno);
  return kExitRefused;
}

int UsageError(std::ostream& errors, std::string_view problem) {
  errors << "aerimon-calc: " << problem << '\n' << kUsage;
  return kExitUsage;
}

// Gives the place where the option's value belongs, or null for a name that is no chart option, in
// which case ParseOptions goes on to its test for unknown options.
std::optional<std::string_view>* ChartSlot(ChartOptions& chart, std::string_view option) {
  if (option == "--chart") return &chart.path;
  if (option == "--chart-format") return &chart.format;
  if (option == "--chart-pressure") return &chart.pressure;
  if (option == "--chart-max-moisture") return &chart.maxMoisture;
  if (option == "--chart-style") return &chart.style;
  return nullptr;
}

// Takes every byte and keeps none: the rows' stream when the chart has
// standard output to itself.
class DiscardingBuffer : public std::streambuf {
 protected:
  // Must not return eof, even when c is eof: the stream would take that for a failed write and the
  // run would stop.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The rows' stream when the chart goes to a file. The run's own stream
// stops at the first failed write, as it must without a chart; but a reader
// of the rows that goes away (| head) has not asked for the chart to be
// given up, so from then on the rows are dropped here, unseen by the run,
// which goes on to the chart. Any other failure reaches the run with its
// errno, as it would without this buffer.
class UntilReaderLeaves : public std::streambuf {
 public:
  // The target is borrowed, not owned, and must outlive this buffer.
  explicit UntilReaderLeaves(std::streambuf* target) : target_(target) {}
  bool readerLeft() const { return readerLeft_; }

 protected:
  // Claims the full size once the reader is gone, and otherwise passes on the target's own count.
  // If the target takes 0 of 80 bytes, EPIPE gives 80 and the run continues, while a full disk
  // gives 0 and the run's stream fails.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (readerLeft_) return size;
    // ReaderLeft judges by errno, so an EPIPE left over from earlier must not be there to be
    // mistaken for this write's.
    errno = 0;
    const std::streamsize put = target_->sputn(data, size);
    return put == size || ReaderLeft() ? size : put;
  }
  // This buffer has no put area, so a character written singly arrives here and takes the same
  // path as a block. An eof argument carries no character and counts as success.
  int overflow(int c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }
  // The target may buffer, so a reader's departure can first show when it is flushed; it is
  // forgiven here just as in xsputn.
  int sync() override {
    if (readerLeft_) return 0;
    errno = 0;
    return target_->pubsync() == 0 || ReaderLeft() ? 0 : -1;
  }

 private:
  // After a failed write: whether it failed for a reader that went away.
  // errno stays as the write left it.
  bool ReaderLeft() {
    // Set once and never cleared: from then on xsputn and sync no longer touch the target.
    if (errno == EPIPE) readerLeft_ = true;
    return readerLeft_;
  }

  std::streambuf* target_;
  bool readerLeft_ = false;
};

// Refuses a run that needs a standard stream that was closed when the
// process started.
int ClosedStream(std::ostream& errors, std::string_view problem) {
  // Leaves out the usage and gives kExitRefused, since the command line itself was in order.
  errors << "aerimon-calc: " << problem << '\n';
  return kExitRefused;
}

// The problem of a closed standard output for a run that writes `what`.
std::string ClosedOutput(std::string_view what) {
  return "standard output is closed, so " + std::string(what) +
         " would be lost; open it (>/dev/null to discard " + std::string(what) + ")";
}

// The exit status of a run after its chart is written (or not).
int WithChart(int status, ChartRun* chart, std::ostream& out, std::ostream& errors) {
  if (!chart) return status;
  // Finish is called even when rows were refused, so one bad row does not cost the chart.
  const bool drawn = chart->Finish(out, errors);
  // A status that is already bad is kept; a chart that could not be drawn turns only kExitOk into
  // kExitRefused.
  return drawn || status != kExitOk ? status : kExitRefused;
}

// An argument beginning "--" (or "-h") is an option; anything else, "-5"
// included, is a value, so negative numbers reach the range check.
std::optional<std::string> ParseOptions(std::span<const std::string_view> arguments,
                                        Options& options) {
  // An option with a value moves i past that value itself, so the loop always resumes at an
  // argument not yet used.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      // Only noted here: the remaining arguments are still parsed, so --help followed by an
      // unknown option is a usage error.
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--csv") {
      options.csv = true;
    } else if (argument == "--reference") {
      options.reference = true;
    } else if (argument == "--jobs" || argument == "--pressure" || argument == "--velocity") {
      // The bound is tested before ++i reads the next argument. That argument is taken whatever it
      // looks like: "--pressure --csv" makes "--csv" the pressure text.
      if (i + 1 == arguments.size()) return std::string(argument) + " needs a value";
      std::optional<std::string_view>& slot = argument == "--jobs"       ? options.jobs
                                              : argument == "--pressure" ? options.pressure
                                                                         : options.velocity;
      if (slot) return std::string(argument) + " is given twice";
      slot = arguments[++i];
    } else if (argument == "--epw") {
      if (i + 1 == arguments.size()) return std::string(argument) + " needs a value";
      if (options.weather.epw) return std::string(argument) + " is given twice";
      options.weather.epw = arguments[++i];
    } else if (argument == "--zone") {
      if (i + 1 == arguments.size()) return std::string(argument) + " needs a value";
      // The one option with a value that may be repeated; each use adds a zone, in the order
      // given.
      options.weather.zones.push_back(arguments[++i]);
    } else if (argument == "--zone-summary") {
      if (options.weather.summary) return std::string(argument) + " is given twice";
      options.weather.summary = true;
      // An optional FILE: the next argument, unless it is an option.
      if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
        // A lone "-" starts like an option, so it is not taken as the file; the next turn of the
        // loop files it under values.
        options.weather.summaryPath = arguments[++i];
      }
    } else if (std::optional<std::string_view>* chart = ChartSlot(options.chart, argument)) {
      if (i + 1 == arguments.size()) return std::string(argument) + " needs a value";
      if (*chart) return std::string(argument) + " is given twice";
      *chart = arguments[++i];
    } else if (argument.starts_with("--")) {
      return "unknown option " + QuoteForMessage(argument);
    } else {
      options.values.push_back(argument);
    }
  }
  return std::nullopt;
}

// The whole text must be one number in range: "8" gives 8, while "", "8x", "+8", "0", "257" and a
// number too large for unsigned all give none.
std::optional<unsigned> ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // The comparison with the end of the text catches trailing characters, which from_chars leaves
  // unread without an error.
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    return std::nullopt;
  }
  return jobs;
}

// Needs exactly two values, which RunCommandLine has checked. `out` is the rows' stream, so with a
// chart going to a file a reader that leaves does not make WriteAll fail.
int RunOneState(const Options& options, std::ostream& out, std::ostream& errors,
                ChartRun* chart) {
  TypedState typed{options.values[0], options.values[1]};
  if (options.pressure) typed.pressure = *options.pressure;
  if (options.velocity) typed.velocity = *options.velocity;
  const StateReading reading = ReadState(typed);
  // Returns without Finish, so a refused state puts no chart in place.
  if (reading.error) {
    errors << "aerimon-calc: " << *reading.error << '\n';
    return kExitRefused;
  }
  const display::StateTexts texts = display::ComputeState(reading.inputs);
  // A chart on standard output has it to itself; text mixed in would spoil the image.
  if (!chart || !chart->toStandardOutput()) {
    const int status = WriteAll(out, errors,
                                options.reference ? ReportTextWithReference(reading.inputs, texts)
                                                  : ReportText(reading.inputs, texts));
    if (status != kExitOk) return status;
  }
  if (chart) {
    chart->Add(chart->Summarise(reading.inputs, texts));
    // Without this call LayOut treats the run as cut short and gives no chart.
    chart->Complete();
  }
  return WithChart(kExitOk, chart, out, errors);
}

}  // namespace

// The order of the steps matters: the checks that need only the options come first, so that a bad
// command line is refused before Open makes a chart's temporary file, and the closed streams are
// looked at only after all usage errors.
int RunCommandLine(std::span<const std::string_view> arguments, std::istream& in,
                   std::ostream& out, std::ostream& errors, const StandardStreams& streams) {
  Options options;
  if (auto problem = ParseOptions(arguments, options)) return UsageError(errors, *problem);
  // Comes before the checks on combinations, so --help works without DRY and WET; given both,
  // --help wins over --version.
  if (options.help || options.version) {
    if (streams.outputClosed) {
      return ClosedStream(errors, ClosedOutput(options.help ? "the usage" : "the version"));
    }
    if (options.help) return WriteAll(out, errors, kUsage);
    return WriteAll(out, errors, "aerimon-calc " + std::string(kVersion) + "\n");
  }
  // Must stand before csv is set for --epw below, or every --epw run would be refused here.
  if (options.weather.epw && options.csv) {
    return UsageError(errors, "--epw and --csv are two inputs: give one");
  }
  // Also worked out before csv is set for --epw; afterwards a weather file read by name would look
  // like a run on standard input.
  const bool readsStandardInput = options.csv || (options.weather.epw && *options.weather.epw == "-");
  // From here on a weather file is handled as a CSV run, which also lets --epw pass the next
  // check.
  if (options.weather.epw) options.csv = true;
  if (options.weather.Any() && !options.csv) {
    return UsageError(errors, "--zone and --zone-summary go with --csv or --epw");
  }
  CsvOptions csv;
  csv.reference = options.reference;
  if (options.csv) {
    if (!options.values.empty() || options.pressure || options.velocity) {
      return UsageError(errors, options.weather.epw
                                    ? "--epw takes its values from the weather file only"
                                    : "--csv takes its values from standard input only");
    }
    if (options.jobs) {
      const std::optional<unsigned> jobs = ParseJobs(*options.jobs);
      if (!jobs) {
        return UsageError(errors, "--jobs takes a whole number from 1 to " +
                                      std::to_string(kMaxJobs));
      }
      csv.jobs = *jobs;
    }
  } else {
    if (options.jobs) return UsageError(errors, "--jobs goes with --csv");
    if (options.values.size() != 2) return UsageError(errors, "give DRY and WET, or --csv");
  }
  std::unique_ptr<ChartRun> chart;
  // True for any chart option, so --chart-style without --chart reaches Open instead of being
  // dropped silently. --reference alone does not count and opens no chart.
  if (options.chart.Any()) {
    std::string problem;
    options.chart.reference = options.reference;
    chart = ChartRun::Open(options.chart, streams, &problem);
    if (!chart) return UsageError(errors, problem);
  }
  std::unique_ptr<WeatherRun> weather;
  if (options.weather.Any()) {
    std::string problem;
    weather = WeatherRun::Open(options.weather, streams, &problem);
    if (!weather) return UsageError(errors, problem);
  }
  // Every run writes to standard output; a closed one (now /dev/null) would
  // lose all it writes without a word.
  if (streams.outputClosed) {
    // Names what would be lost: the chart if it has standard output to itself, otherwise the rows
    // or the single state's figures.
    return ClosedStream(errors, ClosedOutput(chart && chart->toStandardOutput() ? "the chart"
                                             : options.csv                      ? "the rows"
                                                                                : "the figures"));
  }
  if (readsStandardInput && streams.inputClosed) {
    return ClosedStream(errors, std::string("standard input is closed, and ") +
                                    (options.weather.epw ? "--epw -" : "--csv") +
                                    " reads its rows from it; give it the rows (</dev/null "
                                    "for none)");
  }

  // With the chart going to a file, a reader of the rows that goes away
  // stops the rows, and the run goes on to the chart.
  std::optional<UntilReaderLeaves> untilReaderLeaves;
  // Declared after the buffer it writes through, so that it is destroyed before it.
  std::optional<std::ostream> rowsStream;
  if (chart && !chart->toStandardOutput()) {
    untilReaderLeaves.emplace(out.rdbuf());
    rowsStream.emplace(&*untilReaderLeaves);
  }
  std::ostream& rows = rowsStream ? *rowsStream : out;
  int status;
  if (options.csv) {
    std::istream& input = weather ? weather->Input(in) : in;
    // Has to come before RunCsv, which reads csv.
    if (weather) weather->Configure(csv, chart.get());
    CsvTotals totals;
    // Takes totals by reference: RunCsv, evaluated as the argument, has filled them in by the time
    // the body hands them to the weather run.
    auto finish = [&](int runStatus) {
      return weather ? weather->Finish(runStatus, totals, errors, chart.get()) : runStatus;
    };
    // Without a chart the rows go straight to `out`, so a reader that leaves stops the run at the
    // failed write.
    if (!chart) return finish(RunCsv(input, out, errors, csv, &totals));
    // Connects the run to the chart: the states reach it through the StateSink interface while the
    // rows are computed.
    csv.sink = chart.get();
    DiscardingBuffer discarding;
    std::ostream discarded(&discarding);
    // The weather run finishes first, with the chart still open, and only then does WithChart draw
    // it.
    status = finish(
        RunCsv(input, chart->toStandardOutput() ? discarded : rows, errors, csv, &totals));
    // Gets `out`, not `rows`, because a chart meant for standard output must reach the real
    // stream.
    status = WithChart(status, chart.get(), out, errors);
  } else {
    status = RunOneState(options, rows, errors, chart.get());
  }
  // The run never saw the departure, so it is accounted for here: with "| head" and a chart file
  // the chart is still drawn, but the status is 1 and not 0. A status that is already bad stays as
  // it is.
  if (untilReaderLeaves && untilReaderLeaves->readerLeft() && status == kExitOk) {
    status = kExitRefused;
  }
  return status;
}

}  // namespace aerimon::cli
