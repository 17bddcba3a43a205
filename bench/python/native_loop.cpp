// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-bench-python-loop STATES ROUNDS
//
// The engine's own loop over the states the Python benchmark computes: the
// file STATES holds their count (8 bytes) and then four arrays of that many
// doubles (dry bulb, wet bulb, pressure, velocity). Each state is read by
// the batch tool's row rules once, untimed, as the module reads it; then
// ComputeState runs over the pre-read states ROUNDS times, and the seconds
// of each round are printed, one a line.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "batch/row_input.h"
#include "display/state_texts.h"

namespace {

std::string_view Shortest(double value, char (&scratch)[32]) {
  const auto result = std::to_chars(scratch, scratch + sizeof scratch, value);
  return {scratch, static_cast<std::size_t>(result.ptr - scratch)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: aerimon-bench-python-loop STATES ROUNDS\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::uint64_t count = 0;
  file.read(reinterpret_cast<char*>(&count), sizeof count);
  std::vector<double> columns(4 * count);
  file.read(reinterpret_cast<char*>(columns.data()),
            static_cast<std::streamsize>(columns.size() * sizeof(double)));
  if (!file) {
    std::fprintf(stderr, "aerimon-bench-python-loop: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<aerimon::display::StateInputs> states;
  states.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    char dry[32], wet[32], pressure[32], velocity[32];
    const aerimon::cli::StateReading reading = aerimon::cli::ReadState(
        {Shortest(columns[i], dry), Shortest(columns[count + i], wet),
         Shortest(columns[2 * count + i], pressure), Shortest(columns[3 * count + i], velocity)});
    if (reading.error) {
      std::fprintf(stderr, "aerimon-bench-python-loop: state %llu: %s\n",
                   static_cast<unsigned long long>(i), reading.error->c_str());
      return 1;
    }
    states.push_back(reading.inputs);
  }
  const int rounds = std::atoi(argv[2]);
  std::size_t characters = 0;  // keeps the results in use
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& state : states) {
      characters += aerimon::display::ComputeState(state).moisture.dewPoint.caption.size();
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", seconds.count());
  }
  std::fprintf(stderr, "%zu\n", characters);
  return 0;
}
