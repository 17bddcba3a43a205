// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of a row whose humidity is given as a wet bulb, a relative
// humidity or a dew point: the dry bulb, pressure and velocity read as the
// tool reads every row (batch/row_input.h), the wet bulb as given or
// derived by the calculator's own formulas (batch/wet_bulb_from_humidity.h).
#include <cstdint>
#include <optional>
#include <string_view>

#include "batch/row_input.h"
#include "batch/wet_bulb_from_humidity.h"
#include "batch/zones.h"

namespace aerimon::cli {

// typed.wet is not read: the humidity is `humidity`, of the given kind.
// A humidity no wet bulb reaches is refused with a message saying so and
// which humidities are reached.
StateReading ReadStateWithHumidity(const TypedState& typed, HumidityKind kind,
                                   std::string_view humidity);

// The wet bulb a relative humidity or dew point (its text, blanks trimmed)
// gives at a dry-bulb position and a pressure (kPa, ValText of the pressure
// box), where a position reaches it; none wherever ReadStateWithHumidity
// refuses the humidity (and says why).
std::optional<std::int16_t> DerivedWetBulb(HumidityKind kind, std::string_view humidity,
                                           std::int16_t dryPosition, double pressure);

// The given relative humidity or dew point (its text, blanks trimmed) as
// the derivation of the wet bulb at a dry-bulb position compares it; none
// where it is not a number or gives no relative humidity (and
// ReadStateWithHumidity refuses it).
std::optional<GivenHumidity> GivenForDerivation(HumidityKind kind, std::string_view humidity,
                                                std::int16_t dryPosition);

// The name of a humidity in messages: "wet bulb", "rh", "dew point".
std::string_view HumidityName(HumidityKind kind);

}  // namespace aerimon::cli
