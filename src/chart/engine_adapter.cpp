// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/engine_adapter.h"

#include <string>

#include "common/number_to_text.h"
#include "display/pressure_reading.h"
#include "display/result_texts.h"
#include "psychro/bars.h"
#include "psychro/psychrometrics.h"

// The engine's functions take the temperatures as the bars hold them and
// give the formulas' figures between the tenths too, so the chart's curves
// pass exactly through every state the calculator computes.

namespace aerimon::chart {
namespace {

// The relative humidity a grid state shows, and the pressure it was read
// from, as the calculator's box would hold the chart's pressure.
struct GridReading {
  double pressure;
  std::optional<double> shownRelativeHumidity;
};

GridReading ReadGrid(std::int16_t dryPosition, std::int16_t wetPosition, double pressure) {
  const double read = display::ReadPressureText(NumberToText(pressure)).leading;
  return {read, psychro::ShownRelativeHumidity(psychro::RelativeHumidity(
                    psychro::BarValue(dryPosition), psychro::BarValue(wetPosition), read))};
}

// The moisture content a state shows: only where the absolute humidity,
// from the specific volume, is above 0.
std::optional<double> ShownMoistureContent(std::int16_t dryPosition, double pressure,
                                           double shownRelativeHumidity) {
  const psychro::Moisture m =
      psychro::MoistureOfAir(psychro::BarValue(dryPosition), pressure, shownRelativeHumidity);
  if (!m.content || !m.absolute || !(*m.absolute > 0)) return std::nullopt;
  return *m.content;
}

}  // namespace

std::optional<double> SaturationMoisture(double dryC, double pressure) {
  return psychro::SaturationMoistureContent(dryC, pressure);
}

std::optional<double> MoistureContent(double dryC, double relativeHumidity, double pressure) {
  return psychro::MoistureOfAir(dryC, pressure, relativeHumidity).content;
}

std::optional<double> RelativeHumidity(double dryC, double wetC, double pressure) {
  return psychro::RelativeHumidity(dryC, wetC, pressure);
}

std::optional<double> GridMoistureContent(std::int16_t dryPosition, std::int16_t wetPosition,
                                          double pressure) {
  const GridReading grid = ReadGrid(dryPosition, wetPosition, pressure);
  if (!grid.shownRelativeHumidity) return std::nullopt;
  return ShownMoistureContent(dryPosition, grid.pressure, *grid.shownRelativeHumidity);
}

std::optional<double> GridEnthalpy(std::int16_t dryPosition, std::int16_t wetPosition,
                                   double pressure) {
  const GridReading grid = ReadGrid(dryPosition, wetPosition, pressure);
  if (!grid.shownRelativeHumidity) return std::nullopt;
  return psychro::Enthalpy(psychro::BarValue(dryPosition), *grid.shownRelativeHumidity);
}

std::optional<double> Enthalpy(double dryC, double relativeHumidity) {
  return psychro::Enthalpy(dryC, relativeHumidity);
}

std::optional<double> StateMoistureContent(std::int16_t dryPosition, double pressure,
                                           std::string_view humCaption) {
  const std::optional<double> rh = display::ReadHumidityCaption(humCaption);
  if (!rh) return std::nullopt;
  return ShownMoistureContent(dryPosition, pressure, *rh);
}

std::optional<double> StateEnthalpy(std::int16_t dryPosition, std::string_view humCaption) {
  const std::optional<double> rh = display::ReadHumidityCaption(humCaption);
  if (!rh) return std::nullopt;
  return psychro::Enthalpy(psychro::BarValue(dryPosition), *rh);
}

}  // namespace aerimon::chart
