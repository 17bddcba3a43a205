// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's costs, each with the number of SatPressure evaluations it
// makes (counter "sat_evals"), so that bench/engine/run can set each one
// against that many evaluations of BM_SatPressure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/grid_states.h"
#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"
#include "psychro/state.h"
#include "psychro/velocity_pressure.h"

namespace {

namespace psychro = aerimon::psychro;
using aerimon::bench::GridStates;

const psychro::StateInputs kDefaults{200, 140, 0, "101.325"};
constexpr const char* kDefaultHum = " 51.02";

void SetEvaluations(benchmark::State& state, double evaluations) {
  state.counters["sat_evals"] = evaluations;
}

// Kelvins spread over what the calculations pass: the bars' 0 to 60 C and
// the dew points below them.
void BM_SatPressure(benchmark::State& state) {
  std::vector<double> kelvins;
  for (int i = 0; i < 256; ++i) kelvins.push_back(200.0 + i * 133.15 / 255);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(psychro::SatPressure(kelvins[i++ & 255]));
  }
  SetEvaluations(state, 1);
}
BENCHMARK(BM_SatPressure);

void BM_CalcRH(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(psychro::CalcRH(kDefaults.wetPosition, kDefaults.dryPosition,
                                             kDefaults.pressureText));
  }
  SetEvaluations(state, 2);
}
BENCHMARK(BM_CalcRH);

void BM_CalcEnthalpy(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(psychro::CalcEnthalpy(kDefaults.dryPosition, kDefaultHum));
  }
  SetEvaluations(state, 0);
}
BENCHMARK(BM_CalcEnthalpy);

void BM_CalcMoisture(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        psychro::CalcMoisture(kDefaults.dryPosition, kDefaults.pressureText, kDefaultHum));
  }
  SetEvaluations(state, aerimon::bench::SatPressureEvaluations(kDefaults) - 2);
}
BENCHMARK(BM_CalcMoisture);

void BM_CalcVelocityPressure(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(psychro::CalcVelocityPressure(150, kDefaults.dryPosition,
                                                           kDefaults.pressureText));
  }
  SetEvaluations(state, 0);
}
BENCHMARK(BM_CalcVelocityPressure);

void BM_ComputeStateDefaults(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(psychro::ComputeState(kDefaults));
  SetEvaluations(state, aerimon::bench::SatPressureEvaluations(kDefaults));
}
BENCHMARK(BM_ComputeStateDefaults);

// One iteration is one state of the grid, taken in turn: the mean cost of a
// state over every state the bars can show.
void BM_ComputeStateGrid(benchmark::State& state) {
  static const std::vector<psychro::StateInputs> grid = GridStates();
  static const double meanEvaluations = [] {
    double sum = 0;
    for (const auto& inputs : grid) sum += aerimon::bench::SatPressureEvaluations(inputs);
    return sum / static_cast<double>(grid.size());
  }();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(psychro::ComputeState(grid[i]));
    if (++i == grid.size()) i = 0;
  }
  SetEvaluations(state, meanEvaluations);
}
BENCHMARK(BM_ComputeStateGrid);

// The numbers of a state without any text: the results ComputeState formats.
void BM_ComputeResultsGrid(benchmark::State& state) {
  static const std::vector<psychro::StateInputs> grid = GridStates();
  static const double meanEvaluations = [] {
    double sum = 0;
    for (const auto& inputs : grid) sum += aerimon::bench::SatPressureEvaluations(inputs);
    return sum / static_cast<double>(grid.size());
  }();
  const psychro::PressureReading pressure = psychro::ReadPressureText(grid[0].pressureText);
  std::size_t i = 0;
  for (auto _ : state) {
    const psychro::StateInputs& inputs = grid[i];
    benchmark::DoNotOptimize(psychro::ComputeResults(inputs.dryPosition, inputs.wetPosition,
                                                     inputs.velocityPosition, pressure));
    if (++i == grid.size()) i = 0;
  }
  SetEvaluations(state, meanEvaluations);
}
BENCHMARK(BM_ComputeResultsGrid);

// The dew-point search of the defaults (the search told step by step).
void BM_FindDewPointTypical(benchmark::State& state) {
  const double pv = aerimon::bench::DewSearchVapourPressure(kDefaults);
  for (auto _ : state) benchmark::DoNotOptimize(psychro::FindDewPoint(pv));
  SetEvaluations(state, psychro::FindDewPoint(pv).evaluations);
}
BENCHMARK(BM_FindDewPointTypical);

// The longest search of any state on the grid.
void BM_FindDewPointLongest(benchmark::State& state) {
  double longest = 0;
  int most = 0;
  for (const auto& inputs : GridStates()) {
    const double pv = aerimon::bench::DewSearchVapourPressure(inputs);
    if (!(pv > 0)) continue;
    const int evaluations = psychro::FindDewPoint(pv).evaluations;
    if (evaluations > most) {
      most = evaluations;
      longest = pv;
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(psychro::FindDewPoint(longest));
  SetEvaluations(state, most);
}
BENCHMARK(BM_FindDewPointLongest);

}  // namespace

BENCHMARK_MAIN();
