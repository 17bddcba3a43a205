// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-calc: the calculator's figures for one state or for a CSV batch.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "batch/command_line.h"
#include "cli/standard_descriptors.h"

int main(int argc, char** argv) {
  aerimon::cli::StandardStreams streams{0, 1};
#ifndef __EMSCRIPTEN__
  // Before any file is opened (node's own streams stand in for these in the
  // WebAssembly build, which opens no chart file).
  const auto closed = aerimon::cli::OpenClosedStandardDescriptors();
  if (!closed) {
    constexpr std::string_view message =
        "aerimon-calc: a standard stream is closed and /dev/null cannot be opened in its place\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message.data(), message.size());
    return aerimon::cli::kExitRefused;
  }
  streams.inputClosed = closed->input;
  streams.outputClosed = closed->output;
#endif
  // A reader that goes away (`aerimon-calc --csv ... | head`) must end the run
  // through a failed write and the exit status, not kill it with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return aerimon::cli::RunCommandLine(arguments, std::cin, std::cout, std::cerr, streams);
}
