// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/psychrometrics.h"

#include "psychro/bars.h"

namespace aerimon::psychro {
namespace {

// Chains the moist-air formulas into one set of results; both public entry points only convert
// their inputs and then share this chain. The humidity comes first because the enthalpy and the
// moisture take it, and the dew point in turn takes the moisture content. Where a step has no
// value, the steps that depend on it stay empty, while the velocity pressure is computed
// regardless.
StateResults Compute(const Temperature& dry, const Temperature& wet, double velocity,
                     double pressure, const std::optional<double>& dewPointPressure) {
  StateResults r;
  r.relativeHumidity = RelativeHumidity(dry, wet, pressure);
  // The relative humidity reaches the enthalpy and the moisture only as the
  // value it is shown with.
  r.shownRelativeHumidity = ShownRelativeHumidity(r.relativeHumidity);
  if (r.shownRelativeHumidity) {
    const double rh = *r.shownRelativeHumidity;
    r.enthalpy = Enthalpy(dry, rh);
    r.moisture = MoistureOfAir(dry, pressure, rh);
    // Only the dew point needs the second pressure: without it the moisture above is still filled
    // in.
    if (r.moisture.content && dewPointPressure) {
      r.dewPoint = DewPoint(*r.moisture.content, *dewPointPressure);
    }
  }
  r.velocityPressure = VelocityPressure(velocity, dry.celsius, pressure);
  return r;
}

}  // namespace

StateResults ComputeResults(double dryC, double wetC, double velocity, double pressure,
                            std::optional<double> dewPointPressure) {
  return Compute(ReadTemperature(dryC), ReadTemperature(wetC), velocity, pressure,
                 dewPointPressure);
}

StateResults ComputeResultsAtBars(std::int16_t dryPosition, std::int16_t wetPosition,
                                  std::int16_t velocityPosition, double pressure,
                                  std::optional<double> dewPointPressure) {
  // Positions count tenths, so 205 reads as 20.5.
  return Compute(TemperatureAtBar(dryPosition), TemperatureAtBar(wetPosition),
                 BarValue(velocityPosition), pressure, dewPointPressure);
}

}  // namespace aerimon::psychro
