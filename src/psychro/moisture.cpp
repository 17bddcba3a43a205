// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/moisture.h"

#include <cmath>
#include <cstdint>

#include "common/format_num.h"
#include "common/single_store.h"
#include "psychro/pressure_reading.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

constexpr NumberPattern kContentPattern(" 0.00000");
constexpr NumberPattern kAbsolutePattern(" 0.00");
constexpr NumberPattern kDewPointPattern(" 0.00");

// gs from the saturation pressure ps (kPa, double) at the dry bulb. The
// factor 0.624 (not the textbook 0.622) and 0.9 ps in the denominator are
// this calculator's calibration.
std::optional<float> SaturationContent(double ps, double pressure) {
  const double denominator = pressure - ps * 0.9;  // kPa
  if (!(denominator > 0)) return std::nullopt;
  return StoreSingle((ps * 0.624) / denominator);
}

// The divisions are left to IEEE arithmetic: a quotient out of the float
// range (a tiny denominator, a huge pressure) is an infinity or a huge value
// that the next float store rejects, so no out-of-range value is converted.
Moisture MoistureFrom(float t, double ps, double pressure, double rh) {
  Moisture m;
  const auto gs = SaturationContent(ps, pressure);
  if (!gs) return m;
  m.content = StoreSingle((rh * *gs) / 100);
  if (!m.content) return m;
  // Specific volume from the gas constants of dry air (0.287) and of water
  // vapour (0.461), kJ/(kg K).
  const auto v = StoreSingle(((*m.content * 0.461 + 0.287) * t) / pressure);
  if (!v) return m;
  m.absolute = StoreSingle(((1 / static_cast<double>(*v)) * *m.content) * 1000);
  return m;
}

LabelText NoValue() { return {kNoValue, ColourState::Error}; }

bool InBand(double ratio) { return ratio < 1.01 && ratio > 0.99; }

}  // namespace

std::optional<float> SaturationMoistureContent(float kelvin, double pressure) {
  return SaturationContent(SatPressure(kelvin), pressure);
}

Moisture MoistureAt(float kelvin, double pressure, double relativeHumidity) {
  return MoistureFrom(kelvin, SatPressure(kelvin), pressure, relativeHumidity);
}

Moisture MoistureAtBar(std::int16_t dryPosition, double pressure, double relativeHumidity) {
  return MoistureFrom(BarKelvin(dryPosition), SatPressureAtBar(dryPosition), pressure,
                      relativeHumidity);
}

std::optional<double> VapourPressureForDewPoint(const std::optional<double>& wholePressure,
                                                const std::optional<float>& content) {
  if (!wholePressure || !content) return std::nullopt;
  const double g = *content;
  // 1.004 rather than 1 is this calculator's calibration of the mixing ratio.
  return (*wholePressure * g) / (g * 1.004 + 0.624);
}

DewPointSearch FindDewPoint(double vapourPressure /* kPa */) {
  // For pv <= 0 the falling phase would walk down to 0 K, and the ratio is
  // undefined at 0; such a vapour pressure has no dew point.
  if (!std::isfinite(vapourPressure) || !(vapourPressure > 0)) return {false, 0.0, 0};

  // The candidate and the count in locals, so that they stay in registers.
  double td = 0;     // deg C
  int evaluations = 0;
  double step = 5;  // K
  double ps = 0;    // kPa
  // While the step is a whole number of lattice units (5 / 4^5 K), td is the
  // lattice point `point` exactly: every sum is of exact binary fractions.
  std::int64_t point = 0;
  std::int64_t pointStep = 1024;
  bool onLattice = true;
  // One candidate: false when it leaves the domain of SatPressure, its
  // value is not finite, or the evaluation budget is spent.
  auto evaluate = [&]() {
    if (evaluations >= kMaxDewPointEvaluations) return false;
    td = step + td;
    point += pointStep;
    ++evaluations;
    // Within the remembered lattice every candidate lies between -160 and
    // +160 degrees Celsius, where SatPressure is defined and finite.
    if (onLattice && IsRememberedDewLatticePoint(point)) {
      ps = SatPressureOnDewLattice(point);
      return true;
    }
    if (!(td + 273.15 > 0)) return false;
    ps = SatPressure(td + 273.15);
    return std::isfinite(ps);
  };
  auto turn = [&]() {
    step = step / -4;
    if (pointStep % 4 != 0) onLattice = false;
    pointStep = pointStep / -4;
  };
  while (true) {
    // Rising phase: up until the saturation pressure exceeds pv.
    do {
      if (!evaluate()) return {false, td, evaluations};
    } while (ps <= vapourPressure);
    turn();
    if (InBand(ps / vapourPressure)) break;
    // Falling phase: down until it is below pv.
    do {
      if (!evaluate()) return {false, td, evaluations};
    } while (ps >= vapourPressure);
    turn();
    if (InBand(ps / vapourPressure)) break;
  }
  return {true, td, evaluations};
}

std::optional<double> DewPoint(double shownRelativeHumidity,
                               const std::optional<double>& wholePressure,
                               const std::optional<float>& content) {
  // A displayed relative humidity of 0 (or "< 0") has no dew point. The dew
  // point needs the pressure text to be wholly a number: a text with a unit
  // after the number has none, although ValText read it for the rest.
  if (!(shownRelativeHumidity > 0)) return std::nullopt;
  const auto pv = VapourPressureForDewPoint(wholePressure, content);
  if (!pv) return std::nullopt;
  const DewPointSearch search = FindDewPoint(*pv);
  if (!search.found) return std::nullopt;
  return search.td;
}

MoistureTexts NoMoistureTexts() { return {NoValue(), NoValue(), NoValue()}; }

MoistureTexts MoistureTextsOf(const Moisture& moisture, const std::optional<double>& dewPoint) {
  MoistureTexts texts;
  if (dewPoint) {
    texts.dewPoint.state = ColourState::Neutral;
    FormatNumInto(texts.dewPoint.caption, *dewPoint, kDewPointPattern);
  } else {
    texts.dewPoint = NoValue();
  }
  if (!moisture.absolute) {
    texts.moistureContent = NoValue();
    texts.absoluteHumidity = NoValue();
  } else if (*moisture.absolute > 0) {
    texts.absoluteHumidity.state = ColourState::Valid;
    FormatNumInto(texts.absoluteHumidity.caption, *moisture.absolute, kAbsolutePattern);
    texts.moistureContent.state = ColourState::Valid;
    FormatNumInto(texts.moistureContent.caption, *moisture.content, kContentPattern);
  } else {
    texts.absoluteHumidity = {kBelowZero, ColourState::Error};
    texts.moistureContent = {kBelowZero, ColourState::Error};
  }
  return texts;
}

MoistureTexts CalcMoisture(std::int16_t dryPosition, std::string_view pressureText,
                           std::string_view humCaption) {
  // A relative humidity that could not be computed leaves nothing to base
  // the moisture on.
  const std::optional<double> rh = ReadHumidityCaption(humCaption);
  if (!rh) return NoMoistureTexts();
  const PressureReading pressure = ReadPressureText(pressureText);
  const Moisture m = MoistureAtBar(dryPosition, pressure.leading, *rh);
  return MoistureTextsOf(m, DewPoint(*rh, pressure.whole, m.content));
}

std::optional<double> DewPointVapourPressure(std::int16_t dryPosition,
                                             std::string_view pressureText,
                                             std::string_view humCaption) {
  const std::optional<double> rh = ReadHumidityCaption(humCaption);
  const PressureReading pressure = ReadPressureText(pressureText);
  return VapourPressureForDewPoint(pressure.whole,
                                MoistureAtBar(dryPosition, pressure.leading, rh.value_or(0)).content);
}

}  // namespace aerimon::psychro
