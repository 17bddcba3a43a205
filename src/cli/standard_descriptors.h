// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard descriptors at start-up. A program started with one of them
// closed (`aerimon-calc ... >&-`) would give that number to the next file it
// opens, and whatever it meant for that stream would land in the file: the
// rows in the chart's temporary file, or the chart read back as the rows. So
// before anything else each closed one of 0, 1 and 2 is opened on /dev/null,
// and the run is told which were closed.

#include <optional>

namespace aerimon::cli {

struct ClosedDescriptors {
  bool input = false, output = false, error = false;
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. None
// when that cannot be done (no /dev/null): the program must then not run.
std::optional<ClosedDescriptors> OpenClosedStandardDescriptors();

}  // namespace aerimon::cli
