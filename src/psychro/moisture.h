// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/label_text.h"

namespace aerimon::psychro {

// Moisture content at saturation (kg of water per kg of dry air, single
// precision) at a dry-bulb temperature in kelvin (single precision, as
// BarKelvin gives it) and a pressure in kPa:
//   gs = 0.624 ps / (P - 0.9 ps), ps = SatPressure(kelvin).
// No value at or below 0.9 ps (a pressure of 0 or below included), where
// the content would be infinite or negative, or where a store overflows.
std::optional<float> SaturationMoistureContent(float kelvin, double pressure);

// Moisture content and absolute humidity, as stored in single precision.
struct Moisture {
  std::optional<float> content;   // g, kg/kg of dry air
  std::optional<float> absolute;  // a, g/m3; only with every store in range
  friend bool operator==(const Moisture&, const Moisture&) = default;
};

// At a dry-bulb temperature in kelvin (single precision), a pressure in kPa
// and a relative humidity in % (as lblHum shows it): g = RH gs / 100, and
// the absolute humidity a from the specific volume of the moist air.
Moisture MoistureAt(float kelvin, double pressure, double relativeHumidity);

// The same at a dry-bulb bar position, as CalcMoisture computes it (the
// bar's saturation pressures come from a table).
Moisture MoistureAtBar(std::int16_t dryPosition, double pressure, double relativeHumidity);

// The vapour pressure (kPa) whose dew point CalcMoisture searches for, from
// the moisture content and the pressure read strictly (TextToNumber). None
// without either.
std::optional<double> VapourPressureForDewPoint(const std::optional<double>& wholePressure,
                                                const std::optional<float>& content);

// The dew-point search over SatPressure: a step of 5 K that shrinks fourfold
// and turns at every crossing of the vapour pressure, until the ratio at a
// crossing lies within 1 %.
struct DewPointSearch {
  bool found;       // false: pv not positive and finite, or no convergence
  double td;        // degrees Celsius, the last candidate evaluated
  int evaluations;  // SatPressure evaluations made
};

// The search gives up after this many evaluations; no real state needs more
// than a few hundred. Its steps are at most 5 K, so a dew point found lies
// within 50,000 degrees of 0 and its caption fits a Caption.
inline constexpr int kMaxDewPointEvaluations = 10000;

DewPointSearch FindDewPoint(double vapourPressure /* kPa */);

// The dew point (degrees Celsius) CalcMoisture shows, from the relative
// humidity as lblHum shows it, the pressure read strictly and the moisture
// content: none where the humidity is not above 0, either input is missing
// or the search fails.
std::optional<double> DewPoint(double shownRelativeHumidity,
                               const std::optional<double>& wholePressure,
                               const std::optional<float>& content);

// Captions and states of lblMoisturekg, lblMoisture and lblDew.
struct MoistureTexts {
  LabelText moistureContent;   // lblMoisturekg, kg/kg of dry air, " 0.00000"
  LabelText absoluteHumidity;  // lblMoisture, g/m3, " 0.00"
  LabelText dewPoint;          // lblDew, degrees Celsius, " 0.00"
  friend bool operator==(const MoistureTexts&, const MoistureTexts&) = default;
};

// The three captions from the results: a > 0, both moisture labels valid,
// otherwise "< 0" in the error state; a dew point, neutral. Where a result
// has no value, its labels show kNoValue in the error state.
MoistureTexts MoistureTextsOf(const Moisture& moisture, const std::optional<double>& dewPoint);
// All three kNoValue in the error state: no relative humidity to go on.
MoistureTexts NoMoistureTexts();

// From the dry-bulb bar position (tenths of a degree Celsius), the pressure
// box text (kPa) and the relative humidity as lblHum displays it. Where a
// result cannot be computed (a pressure at or below 0.9 times the
// saturation pressure, a store out of range, a humidity caption that is
// itself kNoValue), its labels show kNoValue in the error state; the dew
// point also needs a pressure text that is wholly a number and a search
// that converges.
MoistureTexts CalcMoisture(std::int16_t dryPosition, std::string_view pressureText,
                           std::string_view humCaption);

// The vapour pressure of CalcMoisture's search for these texts.
std::optional<double> DewPointVapourPressure(std::int16_t dryPosition,
                                             std::string_view pressureText,
                                             std::string_view humCaption);

}  // namespace aerimon::psychro
