// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/state.h"

namespace aerimon::psychro {

StateTexts ComputeState(const StateInputs& inputs) {
  StateTexts texts;
  texts.dry = ChangeDisplay(inputs.dryPosition);
  texts.wet = ChangeDisplay(inputs.wetPosition);
  // The relative humidity reaches the enthalpy and the moisture only as the
  // caption it is shown with.
  texts.relativeHumidity = CalcRH(inputs.wetPosition, inputs.dryPosition, inputs.pressureText);
  texts.enthalpy = CalcEnthalpy(inputs.dryPosition, texts.relativeHumidity.caption);
  texts.moisture = CalcMoisture(inputs.dryPosition, inputs.pressureText,
                                texts.relativeHumidity.caption);
  texts.velocity = CalcVelocityPressure(inputs.velocityPosition, inputs.dryPosition,
                                        inputs.pressureText);
  return texts;
}

}  // namespace aerimon::psychro
