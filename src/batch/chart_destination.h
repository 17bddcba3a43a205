// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a chart file goes, found and checked before the run, so that a run
// never ends in a chart that cannot be put in place, nor replaces what it
// must not.
//
// The chart is written to a temporary file in the destination's folder and
// renamed over the destination. So the destination must be a regular file or
// a new name: a device, a FIFO or a socket is refused, as a rename would put
// a regular file in its place. A symbolic link is followed, and the file it
// names is replaced (a new one made where it names none). A file with more
// than one name (hard links) is refused: a rename would give the new chart
// to this name only. A file that is standard output or standard input is
// refused: the rows written there, or the rows still to be read, would be
// lost. Where the rename could not work (a name longer than the folder's
// file system takes, a sticky folder where the file belongs to another
// user) the destination is refused too.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "batch/standard_streams.h"

namespace aerimon::cli {

struct ChartDestination {
  std::string path;    // the file to replace or make, its symbolic links followed
  std::string folder;  // where it is: the temporary file is made there
  std::optional<struct stat> existing;  // the file replaced; none for a new one
};

// The destination of `--chart name`; none, with the reason in *problem
// (a message naming the destination), when it cannot take a chart.
std::optional<ChartDestination> FindChartDestination(std::string_view name,
                                                     const StandardStreams& streams,
                                                     std::string* problem);

}  // namespace aerimon::cli
