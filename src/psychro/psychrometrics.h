// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's engine: moist-air properties and the velocity pressure,
// numbers in and numbers out, in the units engineers write (deg C, kPa, m/s,
// %, kJ/kg, kg/kg, g/m3, Pa).
//
// The data flows as the calculator's chain does: the dry and wet bulb and
// the pressure give the relative humidity (relative_humidity.h); the
// enthalpy (enthalpy.h) and the moisture content, absolute humidity and
// dew point (moisture.h) take that humidity as the calculator shows it,
// rounded to two decimals (ShownRelativeHumidity); the velocity pressure
// (velocity_pressure.h) takes the velocity, the dry bulb and the pressure.
// Each function states its formula, its units and the precision of every
// stored step; SatPressure (sat_pressure.h) is the saturation pressure they
// share. A result that cannot be computed for its inputs has no value
// (std::nullopt); nothing throws.
//
// Temperatures are read as the calculator's bars hold them: a value on the
// tenths of a degree is exactly that bar position's, for which the values
// the formulas need at every position come from tables (bars.h); a value off
// the tenths goes through the same formulas as it is. How the results are
// shown (captions, colour states, markers) is src/display's.
#include <cstdint>
#include <optional>

#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"
#include "psychro/velocity_pressure.h"

namespace aerimon::psychro {

// Every result of one state, before any text.
struct StateResults {
  std::optional<float> relativeHumidity;        // %, as stored
  std::optional<double> shownRelativeHumidity;  // %, as the later steps take it
  std::optional<double> enthalpy;               // kJ/kg of dry air
  Moisture moisture;                            // kg/kg of dry air, g/m3
  std::optional<double> dewPoint;               // deg C
  std::optional<double> velocityPressure;       // Pa
  friend bool operator==(const StateResults&, const StateResults&) = default;
};

// The results of the state: dry and wet bulb (deg C), velocity (m/s) and the
// barometric pressure (kPa). The dew point takes `dewPointPressure`, which is
// the pressure itself where the caller has one number: the calculator reads
// its pressure box twice, and a text such as "98.5 kPa" gives 98.5 for
// everything but the dew point, which then has none (display/pressure_reading.h).
StateResults ComputeResults(double dryC, double wetC, double velocity, double pressure,
                            std::optional<double> dewPointPressure);
inline StateResults ComputeResults(double dryC, double wetC, double velocity, double pressure) {
  return ComputeResults(dryC, wetC, velocity, pressure, pressure);
}

// The same at bar positions (tenths of deg C, tenths of m/s), the values the
// calculator's bars hold: the path of the window and the batch tool.
StateResults ComputeResultsAtBars(std::int16_t dryPosition, std::int16_t wetPosition,
                                  std::int16_t velocityPosition, double pressure,
                                  std::optional<double> dewPointPressure);

}  // namespace aerimon::psychro
