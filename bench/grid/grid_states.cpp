// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_states.h"

#include <cstdio>
#include <cstdlib>

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "psychro/moisture.h"
#include "psychro/sat_pressure.h"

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
  const std::string hum =
      psychro::CalcRH(inputs.wetPosition, inputs.dryPosition, inputs.pressureText).caption;
  const double rh = ValText(hum);
  const auto pressure = TextToNumber(inputs.pressureText);
  if (!(rh > 0) || !pressure) return -1;
  const float t = *StoreSingle(inputs.dryPosition / 10.0 + 273.15);
  const double ps = psychro::SatPressure(t);
  const auto gs = StoreSingle((ps * 0.624) / (*pressure - ps * 0.9));
  const auto g = StoreSingle((rh * gs.value_or(0)) / 100);
  if (!gs || !g) return -1;
  const double pv = (*pressure * *g) / (*g * 1.004 + 0.624);

  // The benchmarks' evaluation counts are only as good as this replica.
  const psychro::DewPointSearch search = psychro::FindDewPoint(pv);
  const std::string shown = psychro::ComputeState(inputs).moisture.dewPoint.caption;
  if (!search.found || FormatNum(search.td, " 0.00") != shown) {
    std::fprintf(stderr, "dew-point replica disagrees at dry %d wet %d: %s\n",
                 inputs.dryPosition, inputs.wetPosition, shown.c_str());
    std::abort();
  }
  return pv;
}

int SatPressureEvaluations(const psychro::StateInputs& inputs) {
  const double pv = DewSearchVapourPressure(inputs);
  return 3 + (pv > 0 ? psychro::FindDewPoint(pv).evaluations : 0);
}

}  // namespace aerimon::bench
