// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/moisture.h"

#include <cmath>
#include <optional>
#include <string>

#include "common/format_num.h"
#include "common/single_store.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

// Moisture content and absolute humidity as stored in single precision.
struct Moisture {
  std::optional<float> content;   // g, kg/kg of dry air
  std::optional<float> absolute;  // a, g/m3; only with every store in range
};

// The divisions are left to IEEE arithmetic: a quotient out of the float
// range (a tiny denominator, a huge pressure) is an infinity or a huge value
// that the next float store rejects, so no out-of-range value is converted.
Moisture ComputeMoisture(std::int16_t dryPosition, std::string_view pressureText,
                         std::string_view humCaption) {
  Moisture m;
  const float t = *StoreSingle(dryPosition / 10.0 + 273.15);  // K
  const double ps = SatPressure(t);                           // kPa, double here
  const double pressure = ValText(pressureText);              // kPa
  // Moisture content at saturation. The factor 0.624 (not the textbook
  // 0.622) and 0.9 ps in the denominator are this calculator's calibration.
  // At or below 0.9 ps (a pressure of 0, or a negative one, included) the
  // saturation content would be infinite or negative, which no air has:
  // there is no moisture result then.
  const double denominator = pressure - ps * 0.9;  // kPa
  if (!(denominator > 0)) return m;
  const auto gs = StoreSingle((ps * 0.624) / denominator);
  if (!gs) return m;
  const double rh = ValText(humCaption);  // %, as displayed
  m.content = StoreSingle((rh * *gs) / 100);
  if (!m.content) return m;
  // Specific volume from the gas constants of dry air (0.287) and of water
  // vapour (0.461), kJ/(kg K).
  const auto v = StoreSingle(((*m.content * 0.461 + 0.287) * t) / pressure);
  if (!v) return m;
  m.absolute = StoreSingle(((1 / static_cast<double>(*v)) * *m.content) * 1000);
  return m;
}

LabelText NoValue() { return {std::string(kNoValue), ColourState::Error}; }

std::optional<double> VapourPressure(std::string_view pressureText,
                                     const std::optional<float>& content) {
  // The dew point needs the pressure text to be wholly a number: a text with
  // a unit after the number has none, although ValText read it for the rest.
  const auto pressure = TextToNumber(pressureText);
  if (!pressure || !content) return std::nullopt;
  const double g = *content;
  // 1.004 rather than 1 is this calculator's calibration of the mixing ratio.
  return (*pressure * g) / (g * 1.004 + 0.624);
}

LabelText DewPoint(std::string_view pressureText, std::string_view humCaption,
                   const std::optional<float>& content) {
  // A displayed relative humidity of 0 (or "< 0") has no dew point.
  if (!(ValText(humCaption) > 0)) return NoValue();
  const auto pv = VapourPressure(pressureText, content);
  if (!pv) return NoValue();
  const DewPointSearch search = FindDewPoint(*pv);
  if (!search.found) return NoValue();
  return {FormatNum(search.td, " 0.00"), ColourState::Neutral};
}

bool InBand(double ratio) { return ratio < 1.01 && ratio > 0.99; }

}  // namespace

DewPointSearch FindDewPoint(double vapourPressure /* kPa */) {
  DewPointSearch search{false, 0.0, 0};
  // For pv <= 0 the falling phase would walk down to 0 K, and the ratio is
  // undefined at 0; such a vapour pressure has no dew point.
  if (!std::isfinite(vapourPressure) || !(vapourPressure > 0)) return search;

  double step = 5;  // K
  double ps = 0;    // kPa
  // One candidate: false when it leaves the domain of SatPressure, its
  // value is not finite, or the evaluation budget is spent.
  auto evaluate = [&]() {
    if (search.evaluations >= kMaxDewPointEvaluations) return false;
    search.td = step + search.td;
    const double kelvin = search.td + 273.15;
    ++search.evaluations;
    if (!(kelvin > 0)) return false;
    ps = SatPressure(kelvin);
    return std::isfinite(ps);
  };
  while (true) {
    // Rising phase: up until the saturation pressure exceeds pv.
    do {
      if (!evaluate()) return search;
    } while (ps <= vapourPressure);
    step = step / -4;
    if (InBand(ps / vapourPressure)) break;
    // Falling phase: down until it is below pv.
    do {
      if (!evaluate()) return search;
    } while (ps >= vapourPressure);
    step = step / -4;
    if (InBand(ps / vapourPressure)) break;
  }
  search.found = true;
  return search;
}

std::optional<double> DewPointVapourPressure(std::int16_t dryPosition,
                                             std::string_view pressureText,
                                             std::string_view humCaption) {
  return VapourPressure(pressureText,
                        ComputeMoisture(dryPosition, pressureText, humCaption).content);
}

MoistureTexts CalcMoisture(std::int16_t dryPosition, std::string_view pressureText,
                           std::string_view humCaption) {
  // A relative humidity that could not be computed leaves nothing to base
  // the moisture on (read as a number the marker would pass for dry air).
  if (humCaption == kNoValue) return {NoValue(), NoValue(), NoValue()};
  const Moisture m = ComputeMoisture(dryPosition, pressureText, humCaption);
  MoistureTexts texts;
  texts.dewPoint = DewPoint(pressureText, humCaption, m.content);
  if (!m.absolute) {
    texts.moistureContent = NoValue();
    texts.absoluteHumidity = NoValue();
  } else if (*m.absolute > 0) {
    texts.absoluteHumidity = {FormatNum(*m.absolute, " 0.00"), ColourState::Valid};
    texts.moistureContent = {FormatNum(*m.content, " 0.00000"), ColourState::Valid};
  } else {
    texts.absoluteHumidity = {std::string(kBelowZero), ColourState::Error};
    texts.moistureContent = {std::string(kBelowZero), ColourState::Error};
  }
  return texts;
}

}  // namespace aerimon::psychro
