// SPDX-License-Identifier: GPL-3.0-or-later
#include "psychro/state.h"

namespace aerimon::psychro {

// Turns bar positions and a pressure text into the numbers of one state, and those into its
// display texts. ComputeState reads the pressure text, passes both readings through this function,
// and hands the results to TextsOf, which formats them without computing any of them again. No
// state is kept here between calls.
StateResults ComputeResults(std::int16_t dryPosition, std::int16_t wetPosition,
                            std::int16_t velocityPosition, const PressureReading& pressure) {
  StateResults r;
  r.relativeHumidity = RelativeHumidity(wetPosition, dryPosition, pressure.leading);
  // The relative humidity reaches the enthalpy and the moisture only as the
  // caption it is shown with.
  r.shownRelativeHumidity = ShownRelativeHumidity(r.relativeHumidity);
  if (r.shownRelativeHumidity) {
    const double rh = *r.shownRelativeHumidity;
    r.enthalpy = Enthalpy(dryPosition, rh);
    r.moisture = MoistureAtBar(dryPosition, pressure.leading, rh);
    // Must follow the moisture, whose content it takes. The strict pressure and the content are
    // passed on as optionals, unchecked here.
    r.dewPoint = DewPoint(rh, pressure.whole, r.moisture.content);
  }
  // Stands outside the branch because it needs no humidity.
  r.velocityPressure = VelocityPressure(velocityPosition, dryPosition, pressure.leading);
  return r;
}

// Without a shown humidity the moisture and dew point were never computed, so NoMoistureTexts
// takes their place.
StateTexts TextsOf(std::int16_t dryPosition, std::int16_t wetPosition,
                   std::int16_t velocityPosition, const StateResults& results) {
  // Each text is built in its place in the state.
  return {ChangeDisplay(dryPosition),
          ChangeDisplay(wetPosition),
          RelativeHumidityText(results.relativeHumidity, results.shownRelativeHumidity),
          EnthalpyText(results.enthalpy),
          results.shownRelativeHumidity ? MoistureTextsOf(results.moisture, results.dewPoint)
                                        : NoMoistureTexts(),
          VelocityTextsOf(velocityPosition, results.velocityPressure)};
}

StateTexts ComputeState(const StateInputs& inputs) {
  const PressureReading pressure = ReadPressureText(inputs.pressureText);
  return TextsOf(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition,
                 ComputeResults(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition,
                                pressure));
}

}  // namespace aerimon::psychro
