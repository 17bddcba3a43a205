// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/state_texts.h"

namespace aerimon::display {

// Computes a state in two stages, numbers first and then texts, so that the texts can also be made
// from results already at hand. The bar positions go into both stages, because the temperature and
// velocity texts come from them and not from the results.
psychro::StateResults ResultsAt(std::int16_t dryPosition, std::int16_t wetPosition,
                                std::int16_t velocityPosition, const PressureReading& pressure) {
  return psychro::ComputeResultsAtBars(dryPosition, wetPosition, velocityPosition,
                                       pressure.leading, pressure.whole);
}

// The initialisers follow the member order of StateTexts; dry and wet share a type, so swapping
// them would still compile. Without a shown relative humidity the moisture and dew-point labels
// get no value, whatever the results hold for them.
StateTexts TextsOf(std::int16_t dryPosition, std::int16_t wetPosition,
                   std::int16_t velocityPosition, const psychro::StateResults& results) {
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
  return TextsOf(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition,
                 ResultsAt(inputs.dryPosition, inputs.wetPosition, inputs.velocityPosition,
                           ReadPressureText(inputs.pressureText)));
}

}  // namespace aerimon::display
