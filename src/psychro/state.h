// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One whole state of the calculator, computed in one go.
//
// The window reads its inputs off its controls and runs the procedures in the
// orders its handlers fix; once the dry bulb, wet bulb and pressure have been
// confirmed and the velocity set, every display it shows equals what
// ComputeState gives for those inputs. The batch tool, the benchmarks and the
// window's consistency checks use it.
//
// The numbers of a state come first (StateResults, from the bar positions
// and the pressure read once); its texts are formatted from them, each once.
#include <cstdint>
#include <optional>
#include <string>

#include "display/temperature_display.h"
#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/pressure_reading.h"
#include "psychro/relative_humidity.h"
#include "psychro/velocity_pressure.h"

namespace aerimon::psychro {

struct StateInputs {
  std::int16_t dryPosition;       // tenths of deg C
  std::int16_t wetPosition;       // tenths of deg C
  std::int16_t velocityPosition;  // tenths of m/s
  std::string pressureText;       // kPa, as the pressure box holds it
};

// What the procedures compute for a state, before any text.
struct StateResults {
  std::optional<float> relativeHumidity;       // %, as stored
  std::optional<double> shownRelativeHumidity; // %, as lblHum shows it
  std::optional<double> enthalpy;              // kJ/kg
  Moisture moisture;
  std::optional<double> dewPoint;              // deg C
  double velocityPressure;                     // Pa
  friend bool operator==(const StateResults&, const StateResults&) = default;
};

StateResults ComputeResults(std::int16_t dryPosition, std::int16_t wetPosition,
                            std::int16_t velocityPosition, const PressureReading& pressure);

struct StateTexts {
  TemperatureTexts dry;
  TemperatureTexts wet;
  LabelText relativeHumidity;
  WideCaption enthalpy;
  MoistureTexts moisture;
  VelocityTexts velocity;
  friend bool operator==(const StateTexts&, const StateTexts&) = default;
};

// Every text of a state, each formatted once from its result.
StateTexts TextsOf(std::int16_t dryPosition, std::int16_t wetPosition,
                   std::int16_t velocityPosition, const StateResults& results);

// The pressure text read once, the results, then the texts.
StateTexts ComputeState(const StateInputs& inputs);

}  // namespace aerimon::psychro
