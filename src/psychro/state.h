// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One whole state of the calculator, computed in one go.
//
// The window reads its inputs off its controls and runs the procedures in the
// orders its handlers fix; once the dry bulb, wet bulb and pressure have been
// confirmed and the velocity set, every display it shows equals what
// ComputeState gives for those inputs. The batch tool, the benchmarks and the
// window's consistency checks use it.
#include <cstdint>
#include <string>

#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"
#include "psychro/temperature_display.h"
#include "psychro/velocity_pressure.h"

namespace aerimon::psychro {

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
  std::string enthalpy;
  MoistureTexts moisture;
  VelocityTexts velocity;
  friend bool operator==(const StateTexts&, const StateTexts&) = default;
};

StateTexts ComputeState(const StateInputs& inputs);

}  // namespace aerimon::psychro
