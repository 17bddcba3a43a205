// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// aerimon-calc's chart: the --chart options, the states of a run collected
// as they are computed, and the chart file written when the run is done.
//
// A chart file appears only whole: it is written to a temporary file beside
// it and renamed into place once complete, so a failed run leaves no part
// of one behind. The destination is checked and the temporary file made
// before the run (batch/chart_destination.h); the temporary file is removed
// when the run fails or is ended by SIGINT, SIGTERM or SIGHUP.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/chart_destination.h"
#include "batch/chart_states_sink.h"
#include "batch/removal_on_signal.h"
#include "batch/standard_streams.h"
#include "chart/render.h"
#include "chart/states.h"

namespace aerimon::cli {

// The chart options as given on the command line.
struct ChartOptions {
  std::optional<std::string_view> path;  // --chart FILE, "-" for standard output
  std::optional<std::string_view> format, pressure, maxMoisture, style;
  // --reference: the handbook's saturation and 50 % lines beside the
  // calculator's. Not a chart option of its own: it also adds the reference
  // figures to the rows.
  bool reference = false;
  bool Any() const { return path || format || pressure || maxMoisture || style; }
};

class ChartRun : public ChartStateSink {
 public:
  // Checks the options and the destination and makes the temporary file;
  // none, with the reason in *problem, when they cannot give a chart.
  static std::unique_ptr<ChartRun> Open(const ChartOptions& options,
                                        const StandardStreams& streams, std::string* problem);
  ~ChartRun() override;

  // Whether the chart goes to standard output (the rows then do not).
  bool toStandardOutput() const { return toStandardOutput_; }

  // Draws the chart of the states added and puts it in place, on `out` for
  // "-". False, with a message on `errors` saying why, when it could not be,
  // or the run did not complete (no chart is then left); false without a
  // message when the reader of standard output went away, as for the rows.
  bool Finish(std::ostream& out, std::ostream& errors);

 private:
  ChartRun(const chart::ChartSettings& settings, bool pressureGiven)
      : ChartStateSink(settings, pressureGiven) {}

  // Writes the painted chart to the temporary file and renames it over the
  // destination; false with the reason in *error.
  bool PutInPlace(const chart::Scene& scene, std::string* error);

  // A build without a chart painter refuses every chart and never reads
  // the format or the open file.
  [[maybe_unused]] chart::Format format_ = chart::Format::Svg;
  bool toStandardOutput_ = false;
  ChartDestination destination_;
  std::string temporaryPath_;
  [[maybe_unused]] int fd_ = -1;
  std::optional<RemovalOnSignal> removal_;
};

}  // namespace aerimon::cli
