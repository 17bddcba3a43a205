// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "psychro/sat_pressure.h"

namespace aerimon::psychro {

// Specific enthalpy of moist air (kJ per kg of dry air) from the dry-bulb
// temperature t (deg C) and the relative humidity (%, as the calculator
// shows it: ShownRelativeHumidity), by the calculator's enthalpy formula:
//   x  = 16.5 - 4949 / (t + 273.15)
//   E  = 1 + x + x^2/2! + ... + x^6/6!   (the series of e^x cut after x^6)
//   pv = 0.25954 RH E                    (vapour pressure, mmHg)
//   h  = t + 2.6 pv / (760 - pv) (597 + 0.46 t)
// with 760 mmHg, a fixed standard atmosphere, in place of the barometric
// pressure, then corrected piecewise linearly: -1.2 (57 - h) / 59 below
// 57, rising from 0 to 55 between 57 and 405, and 55 from 405 on. The
// truncated series and the correction are the calculator's calibration and
// decide its figures to the last digit. Every step is a double except the
// correction term, a single store. No value where a step leaves the number
// range (pv = 760 exactly, or an absurd relative humidity).
//
// The temperature is read as a temperature bar holds it: a value on the
// tenths is that bar position's, with its series from a table; a value off
// the tenths is taken as it is, by the same formula.
std::optional<double> Enthalpy(double dryC, double shownRelativeHumidity /* % */);
// The same for a dry bulb read once.
std::optional<double> Enthalpy(const Temperature& dry, double shownRelativeHumidity /* % */);
// Bar positions are not temperatures: BarValue(position) is.
std::optional<double> Enthalpy(std::int16_t, double) = delete;

}  // namespace aerimon::psychro
