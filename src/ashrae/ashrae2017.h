// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moist-air properties after the ASHRAE Handbook - Fundamentals (2017),
// chapter 1, as a reference beside the calculator's own figures.
//
// The calculator keeps its historical formulas bit for bit; this model is
// independent of them (no stores in single precision, no displayed values
// read back) and is used only to show how far each figure is from today's
// standard. Temperatures in degrees Celsius, pressures in kPa.
#include <optional>

namespace aerimon::ashrae2017 {

// Ratio of the molar masses of water vapour and dry air (eq 22).
inline constexpr double kMolarMassRatio = 0.621945;

// Barometric pressure of the standard atmosphere at an altitude, kPa
// (eq 3): 101.325 (1 - 2.25577e-5 Z)^5.2559, Z in metres above sea level.
// None where the base is not positive (above about 44 km).
std::optional<double> StandardAtmospherePressure(double altitude);  // m

// Saturation pressure of water vapour, kPa: over ice below the triple point
// (0.01 deg C, Hyland-Wexler eq 5) and over liquid water from it on (eq 6).
// Defined for -100 to 200 deg C; outside it the equations are extrapolated.
double SatPressure(double celsius);

// Humidity ratio at saturation, kg/kg of dry air (eq 23); none where the
// saturation pressure reaches the total pressure.
std::optional<double> SatHumidityRatio(double celsius, double pressure);

// Humidity ratio from the dry and the thermodynamic wet bulb (eq 33 for a
// wet bulb at or above freezing, eq 35 below, over ice); none where the
// wet bulb's saturation humidity ratio does not exist.
std::optional<double> HumidityRatioFromWetBulb(double dry, double wet, double pressure);

// Partial pressure of the vapour, kPa, from the humidity ratio (eq 20).
double VapourPressure(double humidityRatio, double pressure);

// Specific enthalpy, kJ/kg of dry air (eq 32).
double Enthalpy(double dry, double humidityRatio);

// Specific volume of moist air, m3/kg of dry air (eq 28).
double SpecificVolume(double dry, double humidityRatio, double pressure);

// The dew point, deg C: the temperature whose saturation pressure is the
// vapour pressure, found by a bracketed Newton iteration to 1e-9 K between
// -100 and 200 deg C. None for a vapour pressure that is not positive or
// lies outside that range.
std::optional<double> DewPoint(double vapourPressure);

// Every figure the calculator shows for a state, by the handbook's
// equations. A field is none where the state has no such figure: a total
// pressure not above the saturation pressure, a negative humidity ratio
// (a wet bulb too low for the dry bulb at that pressure), a dew point out
// of the equations' range.
struct Figures {
  std::optional<double> relativeHumidity;  // percent
  std::optional<double> enthalpy;          // kJ/kg of dry air
  std::optional<double> absoluteHumidity;  // g of vapour per m3 of moist air
  std::optional<double> moistureContent;   // kg/kg of dry air
  std::optional<double> dewPoint;          // deg C
};

Figures ComputeFigures(double dry, double wet, double pressure);

}  // namespace aerimon::ashrae2017
