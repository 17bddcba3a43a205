// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies behind the standard streams the command line is given: the
// descriptors, so that a chart is never written over the file the rows go
// to or come from, and which of them were closed when the process started
// (aerimon-calc opens /dev/null in their place before anything else, so that
// no file it opens takes their numbers).

namespace aerimon::cli {

struct StandardStreams {
  int inputDescriptor = -1;  // -1: the stream is not a file (a test's string stream)
  int outputDescriptor = -1;
  bool inputClosed = false;
  bool outputClosed = false;
};

}  // namespace aerimon::cli
