// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's costs, each with the number of SatPressure evaluations it
// makes (counter "sat_evals"), so that bench/engine/run can set each one
// against that many evaluations of BM_SatPressure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/state_texts.h"
#include "grid/grid_states.h"
#include "psychro/psychrometrics.h"

namespace {

namespace psychro = aerimon::psychro;
namespace display = aerimon::display;
using aerimon::bench::GridStates;

const display::StateInputs kDefaults{200, 140, 0, "101.325"};
constexpr double kDefaultHum = 51.02;  // %, as shown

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

// Each calculation alone, on numbers.
void BM_RelativeHumidity(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(psychro::RelativeHumidity(20.0, 14.0, 101.325));
  }
  SetEvaluations(state, 2);
}
BENCHMARK(BM_RelativeHumidity);

void BM_Enthalpy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(psychro::Enthalpy(20.0, kDefaultHum));
  SetEvaluations(state, 0);
}
BENCHMARK(BM_Enthalpy);

void BM_MoistureAndDewPoint(benchmark::State& state) {
  for (auto _ : state) {
    const psychro::Moisture m = psychro::MoistureOfAir(20.0, 101.325, kDefaultHum);
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(psychro::DewPoint(*m.content, 101.325));
  }
  SetEvaluations(state, aerimon::bench::SatPressureEvaluations(kDefaults) - 2);
}
BENCHMARK(BM_MoistureAndDewPoint);

void BM_VelocityPressure(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(psychro::VelocityPressure(15.0, 20.0, 101.325));
  SetEvaluations(state, 0);
}
BENCHMARK(BM_VelocityPressure);

void BM_ComputeStateDefaults(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(display::ComputeState(kDefaults));
  SetEvaluations(state, aerimon::bench::SatPressureEvaluations(kDefaults));
}
BENCHMARK(BM_ComputeStateDefaults);

// One iteration is one state of the grid, taken in turn: the mean cost of a
// state over every state the bars can show.
void BM_ComputeStateGrid(benchmark::State& state) {
  static const std::vector<display::StateInputs> grid = GridStates();
  static const double meanEvaluations = [] {
    double sum = 0;
    for (const auto& inputs : grid) sum += aerimon::bench::SatPressureEvaluations(inputs);
    return sum / static_cast<double>(grid.size());
  }();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(display::ComputeState(grid[i]));
    if (++i == grid.size()) i = 0;
  }
  SetEvaluations(state, meanEvaluations);
}
BENCHMARK(BM_ComputeStateGrid);

// The numbers of a state without any text: the results ComputeState formats.
void BM_ComputeResultsGrid(benchmark::State& state) {
  static const std::vector<display::StateInputs> grid = GridStates();
  static const double meanEvaluations = [] {
    double sum = 0;
    for (const auto& inputs : grid) sum += aerimon::bench::SatPressureEvaluations(inputs);
    return sum / static_cast<double>(grid.size());
  }();
  const display::PressureReading pressure = display::ReadPressureText(grid[0].pressureText);
  std::size_t i = 0;
  for (auto _ : state) {
    const display::StateInputs& inputs = grid[i];
    benchmark::DoNotOptimize(display::ResultsAt(inputs.dryPosition, inputs.wetPosition,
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
