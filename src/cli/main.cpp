// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-calc: the calculator's figures for one state or for a CSV batch.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "batch/command_line.h"

int main(int argc, char** argv) {
  // A reader that goes away (`aerimon-calc --csv ... | head`) must end the run
  // through a failed write and the exit status, not kill it with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return aerimon::cli::RunCommandLine(arguments, std::cin, std::cout, std::cerr);
}
