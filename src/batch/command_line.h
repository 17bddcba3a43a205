// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of aerimon-calc:
//   aerimon-calc DRY WET [--pressure KPA] [--velocity M_S]
//       prints the report's value lines and the dew point of one state;
//   aerimon-calc --csv [--jobs N]
//       turns CSV rows on standard input into rows of results;
//   either with --chart FILE [--chart-...] also draws the states on a chart;
//   aerimon-calc --help, aerimon-calc --version
//       print the usage or the version and do nothing else.
// Exit status: 0 all done, 1 a value or row refused (or output failed),
// 2 a usage error.
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "batch/standard_streams.h"

namespace aerimon::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// Runs the tool; `arguments` excludes the program name. `streams` tells what
// lies behind `in` and `out` (nothing by default, as for string streams).
int RunCommandLine(std::span<const std::string_view> arguments, std::istream& in,
                   std::ostream& out, std::ostream& errors, const StandardStreams& streams = {});

}  // namespace aerimon::cli
