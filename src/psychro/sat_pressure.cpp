// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/sat_pressure.h"

#include <cmath>
#include <cstddef>

#include "common/memo.h"
#include "common/single_store.h"
#include "psychro/bars.h"

namespace aerimon::psychro {

double Log10(double x) {
  const double ln10 = std::log(10.0);
  return std::log(x) / ln10;
}

double SatPressure(double kelvin) {
  const double l = Log10(kelvin);
  double e = 30.59051 - l * 8.2;
  e = e + 0.0024804 * kelvin;
  e = e - 3142.31 / kelvin;
  return std::pow(10.0, e);
}

namespace {

// The saturation pressure at every temperature bar position.
Memo<double, kTemperatureBar.Positions()> barValues;

// A temperature whose kelvin value is in the float range.
Temperature Read(double celsius, float kelvin, int barPosition) {
  const double k = kelvin;
  const double ps =
      barPosition < 0
          ? SatPressure(k)
          : barValues.Get(static_cast<std::size_t>(barPosition - kTemperatureBar.minimum),
                          [k] { return SatPressure(k); });
  return {celsius, kelvin, barPosition, ps};
}

}  // namespace

Temperature ReadTemperature(double celsius) {
  const std::optional<float> kelvin = StoreSingle(celsius + 273.15);
  if (!kelvin) return {celsius, std::nullopt, -1, 0.0};
  return Read(celsius, *kelvin, TemperatureBarIndex(celsius));
}

Temperature TemperatureAtBar(std::int16_t position) {
  const double celsius = BarValue(position);
  // Every 16-bit position gives a kelvin value well inside the float range.
  return Read(celsius, static_cast<float>(celsius + 273.15),
              kTemperatureBar.Holds(position) ? position : -1);
}

}  // namespace aerimon::psychro
