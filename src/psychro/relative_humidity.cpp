// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/relative_humidity.h"

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/val_text.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
std::optional<float> RelativeHumidity(double dryC, double wetC, double pressure) {
  return RelativeHumidity(ReadTemperature(dryC), ReadTemperature(wetC), pressure);
}

std::optional<float> RelativeHumidity(const Temperature& dry, const Temperature& wet,
                                      double pressure) {
  if (!wet.kelvin || !dry.kelvin) return std::nullopt;
  const float tw = *wet.kelvin;
  const float td = *dry.kelvin;
  const auto pw = StoreSingle(wet.satPressure);  // kPa
  if (!pw) return std::nullopt;
  const auto pv = StoreSingle(*pw - ((static_cast<double>(td) - tw) * pressure) *
                                        kPsychrometerCoefficient);  // kPa
  if (!pv) return std::nullopt;
  const auto ps = StoreSingle(dry.satPressure);  // kPa
  if (!ps) return std::nullopt;
  // A quotient that is not a number in range (ps is 0 or not a number far
  // below 0 K) is caught by the store.
  return StoreSingle((*pv * 100.0) / *ps);
}

double detail::ShownRelativeHumidityByText(float relativeHumidity) {
  return ValText(FormatNum(relativeHumidity, " 0.00"));
}

}  // namespace aerimon::psychro
