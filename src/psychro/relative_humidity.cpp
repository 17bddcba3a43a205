// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/relative_humidity.h"

#include <optional>
#include <string>

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/val_text.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

// Psychrometer coefficient, per kelvin of wet-bulb depression.
constexpr double kPsychrometerCoefficient = 0.000666;

// The relative humidity in %, as stored in single precision; no value when a
// store leaves the float range (a pressure of the order of 1e40 kPa makes
// the vapour pressure overflow).
std::optional<float> RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                                      std::string_view pressureText) {
  // Both kelvin values are in float range for every 16-bit position.
  const float tw = *StoreSingle(wetPosition / 10.0 + 273.15);
  const float td = *StoreSingle(dryPosition / 10.0 + 273.15);
  const auto pw = StoreSingle(SatPressure(tw));
  if (!pw) return std::nullopt;
  const double pressure = ValText(pressureText);  // kPa
  const auto pv = StoreSingle(*pw - ((static_cast<double>(td) - tw) * pressure) *
                                        kPsychrometerCoefficient);
  if (!pv) return std::nullopt;
  const auto ps = StoreSingle(SatPressure(td));
  if (!ps) return std::nullopt;
  // ps is positive for any kelvin value a position gives, so the division is
  // defined; an out-of-range quotient is caught by the store.
  return StoreSingle((*pv * 100.0) / *ps);
}

}  // namespace

LabelText CalcRH(std::int16_t wetPosition, std::int16_t dryPosition,
                 std::string_view pressureText) {
  const auto rh = RelativeHumidity(wetPosition, dryPosition, pressureText);
  if (!rh) return {std::string(kNoValue), ColourState::Error};
  if (*rh >= 0) return {FormatNum(*rh, " 0.00"), ColourState::Valid};
  return {std::string(kBelowZero), ColourState::Error};
}

}  // namespace aerimon::psychro
