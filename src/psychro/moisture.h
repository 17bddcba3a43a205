// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "psychro/label_text.h"

namespace aerimon::psychro {

// Captions and states of lblMoisturekg, lblMoisture and lblDew.
struct MoistureTexts {
  LabelText moistureContent;   // lblMoisturekg, kg/kg of dry air, " 0.00000"
  LabelText absoluteHumidity;  // lblMoisture, g/m3, " 0.00"
  LabelText dewPoint;          // lblDew, degrees Celsius, " 0.00"
  friend bool operator==(const MoistureTexts&, const MoistureTexts&) = default;
};

// From the dry-bulb bar position (tenths of a degree Celsius), the pressure
// box text (kPa) and the relative humidity as lblHum displays it.
// Absolute humidity a > 0: both moisture labels valid, otherwise "< 0" in
// the error state; a displayed humidity above 0: the dew point, neutral,
// otherwise kNoValue in the error state. Where a result cannot be computed
// (a pressure at or below 0.9 times the saturation pressure, a store out of
// range, a humidity caption that is itself kNoValue), its labels show
// kNoValue in the error state; the dew point also needs a pressure text
// that is wholly a number and a search that converges.
MoistureTexts CalcMoisture(std::int16_t dryPosition, std::string_view pressureText,
                           std::string_view humCaption);

// The dew-point search over SatPressure: a step of 5 K that shrinks fourfold
// and turns at every crossing of the vapour pressure, until the ratio at a
// crossing lies within 1 %.
struct DewPointSearch {
  bool found;       // false: pv not positive and finite, or no convergence
  double td;        // degrees Celsius, the last candidate evaluated
  int evaluations;  // SatPressure evaluations made
};

// The search gives up after this many evaluations; no real state needs more
// than a few hundred.
inline constexpr int kMaxDewPointEvaluations = 10000;

DewPointSearch FindDewPoint(double vapourPressure /* kPa */);

// The vapour pressure (kPa) whose dew point CalcMoisture searches for, from
// the moisture content and the pressure text read strictly (TextToNumber).
// None when the text is not wholly a number or the moisture content cannot
// be computed.
std::optional<double> DewPointVapourPressure(std::int16_t dryPosition,
                                             std::string_view pressureText,
                                             std::string_view humCaption);

}  // namespace aerimon::psychro
