// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every state of the temperature bars at the standard pressure and still air:
// dry 0.0 to 60.0 C, wet 0.0 up to the dry bulb, in steps of 0.1 (180,901).
#include <cstdint>
#include <vector>

#include "display/state_texts.h"

namespace aerimon::bench {

std::vector<display::StateInputs> GridStates();

// The vapour pressure the moisture calculation hands to the dew-point search for a state
// (kPa), or a negative value where it makes no search; checked against the
// dew point the state shows.
double DewSearchVapourPressure(const display::StateInputs& inputs);

// SatPressure evaluations of one whole state: two for the relative humidity,
// one for the moisture and those of its dew-point search.
int SatPressureEvaluations(const display::StateInputs& inputs);

}  // namespace aerimon::bench
