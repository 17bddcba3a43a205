// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_states.h"

#include <cstdio>
#include <cstdlib>

#include <optional>
#include <string>

#include "common/format_num.h"
#include "common/val_text.h"
#include "psychro/moisture.h"

namespace aerimon::bench {

std::vector<psychro::StateInputs> GridStates() {
  std::vector<psychro::StateInputs> states;
  states.reserve(180901);
  for (std::int16_t dry = 0; dry <= 600; ++dry) {
    for (std::int16_t wet = 0; wet <= dry; ++wet) states.push_back({dry, wet, 0, "101.325"});
  }
  return states;
}

double DewSearchVapourPressure(const psychro::StateInputs& inputs) {
  const std::string hum(
      psychro::CalcRH(inputs.wetPosition, inputs.dryPosition, inputs.pressureText).caption);
  // CalcMoisture searches only where the displayed humidity is above 0.
  if (!(ValText(hum) > 0)) return -1;
  const std::optional<double> pv =
      psychro::DewPointVapourPressure(inputs.dryPosition, inputs.pressureText, hum);
  if (!pv) return -1;

  // The evaluation counts are only as good as this: the search made here
  // must be the one whose result the state shows.
  const psychro::DewPointSearch search = psychro::FindDewPoint(*pv);
  const std::string shown(psychro::ComputeState(inputs).moisture.dewPoint.caption);
  if (!search.found || FormatNum(search.td, " 0.00") != shown) {
    std::fprintf(stderr, "dew-point search disagrees with the state at dry %d wet %d: %s\n",
                 inputs.dryPosition, inputs.wetPosition, shown.c_str());
    std::abort();
  }
  return *pv;
}

int SatPressureEvaluations(const psychro::StateInputs& inputs) {
  const double pv = DewSearchVapourPressure(inputs);
  return 3 + (pv > 0 ? psychro::FindDewPoint(pv).evaluations : 0);
}

}  // namespace aerimon::bench
