// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every state of the temperature bars at the standard pressure and still air:
// dry 0.0 to 60.0 C, wet 0.0 up to the dry bulb, in steps of 0.1 (180,901).
#include <cstdint>
#include <vector>

#include "psychro/state.h"

namespace aerimon::bench {

std::vector<psychro::StateInputs> GridStates();

// The vapour pressure CalcMoisture hands to the dew-point search for a state
// (kPa), or a negative value where it makes no search; checked against the
// dew point the state shows.
double DewSearchVapourPressure(const psychro::StateInputs& inputs);

// SatPressure evaluations of one whole state: two in CalcRH, one in
// CalcMoisture and those of its dew-point search.
int SatPressureEvaluations(const psychro::StateInputs& inputs);

}  // namespace aerimon::bench
