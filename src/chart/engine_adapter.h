// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's only door to the calculator's engine: every figure a chart
// line is drawn from comes through these functions, so a state the engine
// computes lies on the chart's lines where its figures say.
//
// Temperatures are degrees Celsius as doubles (a bar position is position /
// 10.0, where the functions give exactly the engine's figures, and between
// the tenths the same formulas), pressures kPa, moisture contents kg per kg
// of dry air, relative humidities %.
#include <cstdint>
#include <optional>
#include <string_view>

namespace aerimon::chart {

// Moisture content at saturation; none where the pressure is not above 0.9
// times the saturation pressure (no air holds that much vapour) or a store
// leaves its range.
std::optional<double> SaturationMoisture(double dryC, double pressure);

// Moisture content of air at a relative humidity: RH / 100 of the saturation
// content, stored as the engine stores it.
std::optional<double> MoistureContent(double dryC, double relativeHumidity, double pressure);

// The relative humidity the psychrometer equation gives for a dry and a wet
// bulb, before it is rounded for display.
std::optional<double> RelativeHumidity(double dryC, double wetC, double pressure);

// The moisture content of the grid state (dry and wet bar positions, tenths of
// a degree Celsius) exactly as the calculator shows it: through the displayed
// relative humidity. None where the calculator shows no moisture value.
std::optional<double> GridMoistureContent(std::int16_t dryPosition, std::int16_t wetPosition,
                                          double pressure);

// The enthalpy of that grid state as the calculator shows it (kJ/kg of dry
// air, unrounded): from the displayed relative humidity.
std::optional<double> GridEnthalpy(std::int16_t dryPosition, std::int16_t wetPosition,
                                   double pressure);

// Enthalpy in kJ/kg of dry air after the engine's correction, from the dry
// bulb and the relative humidity (the enthalpy formula has its own saturation
// pressure and does not use the barometric pressure).
std::optional<double> Enthalpy(double dryC, double relativeHumidity);

// The moisture content of a computed state, from its dry-bulb position, the
// pressure the engine read from its pressure text and the displayed relative
// humidity (the figure the engine shows in five decimals, unrounded). None
// where it shows no moisture value.
std::optional<double> StateMoistureContent(std::int16_t dryPosition, double pressure,
                                           std::string_view humCaption);

// The enthalpy of a computed state from its dry-bulb position and displayed
// relative humidity: the figure the enthalpy label shows, unrounded.
std::optional<double> StateEnthalpy(std::int16_t dryPosition, std::string_view humCaption);

}  // namespace aerimon::chart
