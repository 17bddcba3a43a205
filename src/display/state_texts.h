// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One whole state of the calculator as it shows it.
//
// The window reads its inputs off its controls and runs the calculations in
// the orders its handlers fix; once the dry bulb, wet bulb and pressure have
// been confirmed and the velocity set, every display it shows equals what
// ComputeState gives for those inputs. The batch tool, the benchmarks and the
// window's consistency checks use it.
//
// The numbers of a state come first (psychro::ComputeResults, from the bar
// positions and the pressure text read once); its texts are formatted from
// them, each once.
#include <cstdint>
#include <string>

#include "display/label_text.h"
#include "display/pressure_reading.h"
#include "display/result_texts.h"
#include "display/temperature_display.h"
#include "psychro/psychrometrics.h"

namespace aerimon::display {

struct StateInputs {
  std::int16_t dryPosition;       // tenths of deg C
  std::int16_t wetPosition;       // tenths of deg C
  std::int16_t velocityPosition;  // tenths of m/s
  std::string pressureText;       // kPa, as the pressure box holds it
};

struct StateTexts {
  TemperatureTexts dry;
  TemperatureTexts wet;
  LabelText relativeHumidity;
  WideCaption enthalpy;
  MoistureTexts moisture;
  VelocityTexts velocity;
  friend bool operator==(const StateTexts&, const StateTexts&) = default;
};

// The results at bar positions, with the pressure as the calculations read
// its text.
psychro::StateResults ResultsAt(std::int16_t dryPosition, std::int16_t wetPosition,
                                std::int16_t velocityPosition, const PressureReading& pressure);

// Every text of a state, each formatted once from its result.
StateTexts TextsOf(std::int16_t dryPosition, std::int16_t wetPosition,
                   std::int16_t velocityPosition, const psychro::StateResults& results);

// The pressure text read once, the results, then the texts.
StateTexts ComputeState(const StateInputs& inputs);

}  // namespace aerimon::display
