// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a file the tool writes goes (a chart, a zone summary), found and
// checked before the run, so that a run never ends in a file that cannot be
// put in place, nor replaces what it must not.
//
// The file is written to a temporary file in the destination's folder and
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

// What a file is, for the messages about its destination.
struct DestinationNames {
  std::string_view option;          // "--chart"
  std::string_view what;            // "the chart"
  std::string_view toStandardOutput;  // how to have it on standard output instead
};
inline constexpr DestinationNames kChartDestination{
    "--chart", "the chart", "--chart - writes the chart to standard output"};

// The destination of `option name`; none, with the reason in *problem (a
// message naming the destination), when it cannot take the file.
std::optional<ChartDestination> FindDestination(std::string_view name,
                                                const StandardStreams& streams,
                                                const DestinationNames& names,
                                                std::string* problem);
inline std::optional<ChartDestination> FindChartDestination(std::string_view name,
                                                            const StandardStreams& streams,
                                                            std::string* problem) {
  return FindDestination(name, streams, kChartDestination, problem);
}

// Puts a whole temporary file (descriptor fd, closed here) in place at its
// destination: a new file gets the usual permissions, one that replaces a
// file that file's permissions, owner and group (the owner and group where
// this user may give them). False, with the reason in *error, when it could
// not be; the temporary file is then left for the caller to remove.
bool PutInPlace(int fd, const std::string& temporaryPath, const ChartDestination& destination,
                const DestinationNames& names, std::string* error);

}  // namespace aerimon::cli
