// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-bench-grid csv          the grid as rows "dry,wet" on stdout
// aerimon-bench-grid csv-pressures the same rows with a pressure that is new
//                                 on every row: "dry,wet,pressure", from
//                                 80.0001 kPa up in steps of 0.0001
// aerimon-bench-grid loop [N]     ComputeState over the pre-parsed grid, N
//                                 times (default 1): the engine's own floor
//                                 for the batch tool
// aerimon-bench-grid general [N]  the same states by the handbook's equations
//                                 (src/ashrae), no text
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "ashrae/ashrae2017.h"
#include "grid/grid_states.h"

namespace {

int WriteCsv(bool pressures) {
  std::string out;
  long row = 0;
  for (const auto& state : aerimon::bench::GridStates()) {
    char line[48];
    std::snprintf(line, sizeof line, "%d.%d,%d.%d", state.dryPosition / 10, state.dryPosition % 10,
                  state.wetPosition / 10, state.wetPosition % 10);
    out += line;
    if (pressures) {
      ++row;
      std::snprintf(line, sizeof line, ",%ld.%04ld", 80 + row / 10000, row % 10000);
      out += line;
    }
    out += '\n';
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}

int Loop(int rounds) {
  const auto states = aerimon::bench::GridStates();
  std::size_t characters = 0;  // keeps the results in use
  for (int round = 0; round < rounds; ++round) {
    for (const auto& state : states) {
      characters += aerimon::display::ComputeState(state).moisture.dewPoint.caption.size();
    }
  }
  std::printf("%zu\n", characters);
  return 0;
}

int General(int rounds) {
  const auto states = aerimon::bench::GridStates();
  double sum = 0;  // keeps the results in use
  for (int round = 0; round < rounds; ++round) {
    for (const auto& state : states) {
      const auto figures = aerimon::ashrae2017::ComputeFigures(state.dryPosition / 10.0,
                                                               state.wetPosition / 10.0, 101.325);
      sum += figures.dewPoint.value_or(0);
    }
  }
  std::printf("%g\n", sum);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "csv") == 0) return WriteCsv(false);
  if (argc >= 2 && std::strcmp(argv[1], "csv-pressures") == 0) return WriteCsv(true);
  if (argc >= 2 && std::strcmp(argv[1], "loop") == 0) {
    int rounds = 1;
    if (argc >= 3) std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), rounds);
    return Loop(rounds);
  }
  if (argc >= 2 && std::strcmp(argv[1], "general") == 0) {
    int rounds = 1;
    if (argc >= 3) std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), rounds);
    return General(rounds);
  }
  std::fprintf(stderr,
               "usage: aerimon-bench-grid csv | csv-pressures | loop [ROUNDS] | general [ROUNDS]\n");
  return 2;
}
