// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/relative_humidity.h"

#include <cmath>

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/val_text.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

// Psychrometer coefficient, per kelvin of wet-bulb depression.
constexpr double kPsychrometerCoefficient = 0.000666;

constexpr NumberPattern kPattern(" 0.00");

}  // namespace

std::optional<float> RelativeHumidity(std::int16_t wetPosition, std::int16_t dryPosition,
                                      double pressure) {
  const float tw = BarKelvin(wetPosition);
  const float td = BarKelvin(dryPosition);
  const auto pw = StoreSingle(SatPressureAtBar(wetPosition));
  if (!pw) return std::nullopt;
  const auto pv = StoreSingle(*pw - ((static_cast<double>(td) - tw) * pressure) *
                                        kPsychrometerCoefficient);
  if (!pv) return std::nullopt;
  const auto ps = StoreSingle(SatPressureAtBar(dryPosition));
  if (!ps) return std::nullopt;
  // ps is positive for any kelvin value a position gives, so the division is
  // defined; an out-of-range quotient is caught by the store.
  return StoreSingle((*pv * 100.0) / *ps);
}

double detail::ShownRelativeHumidityByText(float relativeHumidity) {
  return ValText(FormatNum(relativeHumidity, kPattern.text()));
}

std::optional<double> ReadHumidityCaption(std::string_view caption) {
  // Read as a number the marker would pass for dry air.
  if (caption == kNoValue) return std::nullopt;
  return ValText(caption);
}

LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity) {
  LabelText text{{}, ColourState::Error};
  if (!relativeHumidity) {
    text.caption = kNoValue;
  } else if (*relativeHumidity >= 0) {
    text.state = ColourState::Valid;
    FormatNumInto(text.caption, *relativeHumidity, kPattern);
  } else {
    text.caption = kBelowZero;
  }
  return text;
}

LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity,
                               const std::optional<double>& shown) {
  // A shown value below 2^40 hundredths is within a quarter of a hundredth
  // of them when multiplied back, so adding a half and cutting gives the
  // very integer the caption was rounded to.
  if (relativeHumidity && *relativeHumidity >= 0 && shown && *shown < 1e10) {
    LabelText text{{}, ColourState::Valid};
    const auto hundredths = static_cast<unsigned long long>(*shown * 100 + 0.5);
    FormatShownInto(text.caption, hundredths, std::signbit(*relativeHumidity), kPattern);
    return text;
  }
  return RelativeHumidityText(relativeHumidity);
}

LabelText CalcRH(std::int16_t wetPosition, std::int16_t dryPosition,
                 std::string_view pressureText) {
  return RelativeHumidityText(RelativeHumidity(wetPosition, dryPosition, ValText(pressureText)));
}

}  // namespace aerimon::psychro
