// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's curves as moist air, from the calculator's own figures at the
// chart's pressure: every vertex a dry bulb with the moisture content and
// enthalpy the engine gives there, so either style of chart maps them.
#include <functional>
#include <optional>
#include <vector>

#include "chart/layout.h"
#include "psychro/bars.h"

namespace aerimon::chart {

using AirCurve = std::vector<AirPoint>;

// deg C, the end of the dry-bulb range
inline constexpr double kMaxDry = psychro::BarValue(psychro::kTemperatureBar.maximum);

// Where f changes sign between a and b (f(a) and f(b) of opposite signs), to
// a 2^-40th of the interval: far below a thousandth of a pixel.
double Bisect(double a, double b, const std::function<double(double)>& f);

// Air at a dry bulb and relative humidity: the engine's moisture content and
// enthalpy; none where either has no value.
std::optional<AirPoint> AirAt(double dryC, double relativeHumidity, double pressure);

// Air at a dry bulb holding a moisture content: the enthalpy the
// calculator gives at the relative humidity of that content (100 g / gs,
// above 100 beyond saturation). For placing outlines and cell edges given
// by their moisture content on the h-x diagram.
std::optional<AirPoint> AirWithMoisture(double dryC, double moisture, double pressure);

// Pieces of a curve over the dry bulbs of every tenth of a degree from 0 to
// 60 deg C (the calculator's own states lie on its vertices), split where
// the curve has no value.
std::vector<AirCurve> CurveOverDry(const std::function<std::optional<AirPoint>(double)>& at);

// Dry bulb at which the saturation content equals g; none below 0 deg C,
// 60 where it lies beyond.
std::optional<double> SaturationDry(double g, double pressure);

// The line of a wet bulb (tenths of a degree) from saturation to dry air,
// through the grid states the calculator computes for it.
AirCurve WetBulbLine(int wetTenth, double pressure);

// The line of an enthalpy (kJ/kg) from the saturation curve (or 0 deg C) to
// dry air (or 60 deg C); every vertex carries exactly that enthalpy.
AirCurve EnthalpyLine(double h, double pressure);

// The isotherm of a dry bulb from dry air to saturation, a vertex every 1 %
// of relative humidity.
AirCurve Isotherm(double dryC, double pressure);

// Air at a dry bulb and relative humidity by the ASHRAE 2017 handbook's
// equations (its moisture content and enthalpy); none where the vapour
// pressure reaches the total pressure.
std::optional<AirPoint> ReferenceAirAt(double dryC, double relativeHumidity, double pressure);

}  // namespace aerimon::chart
