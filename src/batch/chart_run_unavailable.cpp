// SPDX-License-Identifier: GPL-3.0-or-later
// The --chart options of a build without a chart painter (the WebAssembly
// build has no cairo): they are refused as a usage error that says so.
#include "batch/chart_run.h"

namespace aerimon::cli {

std::unique_ptr<ChartRun> ChartRun::Open(const ChartOptions&, const StandardStreams&,
                                         std::string* problem) {
  *problem = "this build of aerimon-calc draws no charts (--chart needs cairo)";
  return nullptr;
}

ChartRun::~ChartRun() = default;

bool ChartRun::Finish(std::ostream&, std::ostream&) { return false; }

}  // namespace aerimon::cli
