// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_states.h"

#include <cstdio>
#include <cstdlib>

#include <optional>
#include <string>

#include "common/format_num.h"
#include "display/pressure_reading.h"
#include "psychro/psychrometrics.h"

namespace aerimon::bench {

std::vector<display::StateInputs> GridStates() {
  std::vector<display::StateInputs> states;
  states.reserve(180901);
  for (std::int16_t dry = 0; dry <= 600; ++dry) {
    for (std::int16_t wet = 0; wet <= dry; ++wet) states.push_back({dry, wet, 0, "101.325"});
  }
  return states;
}

double DewSearchVapourPressure(const display::StateInputs& inputs) {
  const display::PressureReading pressure = display::ReadPressureText(inputs.pressureText);
  const psychro::StateResults results =
      display::ResultsAt(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition, pressure);
  // The search is made only where there is vapour and a pressure read whole.
  const std::optional<float> g = results.moisture.content;
  if (!g || !(*g > 0) || !pressure.whole) return -1;
  const double pv = psychro::VapourPressureForDewPoint(*pressure.whole, *g);

  // The evaluation counts are only as good as this: the search made here
  // must be the one whose result the state shows.
  const psychro::DewPointSearch search = psychro::FindDewPoint(pv);
  const std::string shown(display::ComputeState(inputs).moisture.dewPoint.caption);
  if (!search.found || FormatNum(search.td, " 0.00") != shown) {
    std::fprintf(stderr, "dew-point search disagrees with the state at dry %d wet %d: %s\n",
                 inputs.dryPosition, inputs.wetPosition, shown.c_str());
    std::abort();
  }
  return pv;
}

int SatPressureEvaluations(const display::StateInputs& inputs) {
  const double pv = DewSearchVapourPressure(inputs);
  return 3 + (pv > 0 ? psychro::FindDewPoint(pv).evaluations : 0);
}

}  // namespace aerimon::bench
