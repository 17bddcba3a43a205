// SPDX-License-Identifier: GPL-3.0-or-later
// Run under callgrind, collecting only inside the two functions below:
//   aerimon-bench-callgrind state STRIDE   ComputeState of every STRIDE-th grid
//                                          state (--toggle-collect=CollectStates)
//   aerimon-bench-callgrind general STRIDE the same states by the handbook's
//                                          equations (src/ashrae), no text
//                                          (--toggle-collect=CollectGeneral)
//   aerimon-bench-callgrind sat STRIDE     as many SatPressure evaluations as
//                                          those states need, at kelvins over
//                                          the same range (--toggle-collect=
//                                          CollectSatPressures)
// Prints the number of states and of evaluations, to divide the counts by.
// Everything else (building the grid, counting the evaluations, which itself
// runs the calculations) happens outside the collected functions.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ashrae/ashrae2017.h"
#include "grid/grid_states.h"
#include "psychro/sat_pressure.h"

extern "C" __attribute__((noinline)) std::size_t CollectStates(
    const std::vector<aerimon::display::StateInputs>& states) {
  std::size_t characters = 0;
  for (const auto& inputs : states) {
    characters += aerimon::display::ComputeState(inputs).enthalpy.size();
  }
  return characters;
}

extern "C" __attribute__((noinline)) double CollectGeneral(
    const std::vector<aerimon::display::StateInputs>& states) {
  double sum = 0;
  for (const auto& inputs : states) {
    const auto figures = aerimon::ashrae2017::ComputeFigures(inputs.dryPosition / 10.0,
                                                             inputs.wetPosition / 10.0, 101.325);
    sum += figures.dewPoint.value_or(0) + figures.enthalpy.value_or(0);
  }
  return sum;
}

extern "C" __attribute__((noinline)) double CollectSatPressures(const std::vector<double>& kelvins) {
  double sum = 0;
  for (double kelvin : kelvins) sum += aerimon::psychro::SatPressure(kelvin);
  return sum;
}

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "state") != 0 && std::strcmp(argv[1], "sat") != 0 &&
                    std::strcmp(argv[1], "general") != 0)) {
    std::fprintf(stderr, "usage: aerimon-bench-callgrind state|general|sat STRIDE\n");
    return 2;
  }
  std::size_t stride = 1;
  std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), stride);
  if (stride == 0) stride = 1;

  std::vector<aerimon::display::StateInputs> states;
  const auto grid = aerimon::bench::GridStates();
  for (std::size_t i = 0; i < grid.size(); i += stride) states.push_back(grid[i]);
  long evaluations = 0;
  for (const auto& inputs : states) evaluations += aerimon::bench::SatPressureEvaluations(inputs);

  double result;
  if (std::strcmp(argv[1], "state") == 0) {
    result = static_cast<double>(CollectStates(states));
  } else if (std::strcmp(argv[1], "general") == 0) {
    result = CollectGeneral(states);
  } else {
    std::vector<double> kelvins;
    for (long i = 0; i < evaluations; ++i) kelvins.push_back(200.0 + static_cast<double>(i % 1332) / 10);
    result = CollectSatPressures(kelvins);
  }
  std::printf("states %zu evaluations %ld\n", states.size(), evaluations);
  return result < 0;
}
