// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What --epw, --zone and --zone-summary add to a batch run: a weather file
// as the input, the zones' columns, and after the run the table of the
// records inside each zone and, for a weather file, the line counting its
// records.
//
// Everything that can be checked before the run is: the zones, the weather
// file opened, a file made beside the summary's destination (the summary is
// written there and put in place only when the run read its whole input),
// so that a bad option costs no run.
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/chart_destination.h"
#include "batch/csv_stream.h"
#include "batch/epw.h"
#include "batch/zones.h"

namespace aerimon::cli {

class ChartStateSink;

struct WeatherOptions {
  std::optional<std::string_view> epw;  // --epw FILE, "-" for standard input
  std::vector<std::string_view> zones;  // --zone, in order
  bool summary = false;                 // --zone-summary
  std::optional<std::string_view> summaryPath;  // its FILE; none: standard error
  bool Any() const { return epw || !zones.empty() || summary; }
};

class WeatherRun {
 public:
  // Checks the options and opens the files; none, with the reason in
  // *problem (a usage error), where they cannot give a run.
  static std::unique_ptr<WeatherRun> Open(const WeatherOptions& options,
                                          const StandardStreams& streams, std::string* problem);
  ~WeatherRun();
  WeatherRun(const WeatherRun&) = delete;
  WeatherRun& operator=(const WeatherRun&) = delete;

  // The rows' input: the weather file, or `standardInput`.
  std::istream& Input(std::istream& standardInput);
  // Sets the run's form and zones, and tells the chart how to place a
  // weather file's hours.
  void Configure(CsvOptions& options, ChartStateSink* chart);
  // After the run that gave `status` and `totals`: tells the chart the
  // zones' shares, writes the summary and the count line.
  // Gives the run's exit status (1 where the summary could not be written).
  int Finish(int status, const CsvTotals& totals, std::ostream& errors, ChartStateSink* chart);

 private:
  WeatherRun() = default;
  // A new temporary file beside the summary's destination (its name in
  // summary_.temporaryPath); -1, with errno, where none can be made.
  int MakeTemporary();

  std::optional<EpwForm> epw_;
  std::ifstream file_;
  bool fromStandardInput_ = false;
  std::optional<ZoneDecider> zones_;
  bool summaryWanted_ = false;
  struct {
    std::optional<ChartDestination> destination;  // none: standard error
    std::string temporaryPath;
  } summary_;
};

// The line a weather file's run ends with on standard error:
// "aerimon-calc: 8760 records: 8700 computed, 50 outside the calculator's
// range, 10 missing a value".
std::string RecordCountLine(const RecordCounts& counts);

}  // namespace aerimon::cli
