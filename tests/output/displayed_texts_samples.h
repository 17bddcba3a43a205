// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the main window shows, as the output tests take them.
#include "fields/displayed_texts.h"

namespace aerimon::test {

// The window just after start-up, every value with its pattern's blank.
inline output::DisplayedTexts StartState() {
  using output::Field;
  output::DisplayedTexts t;
  t[Field::DryBulbCelsius] = " 20.0";
  t[Field::DryBulbKelvin] = " 293.2";
  t[Field::DryBulbFahrenheit] = " 68.0";
  t[Field::WetBulbCelsius] = " 14.0";
  t[Field::WetBulbKelvin] = " 287.2";
  t[Field::WetBulbFahrenheit] = " 57.2";
  t[Field::RelativeHumidity] = " 51.02";
  t[Field::Enthalpy] = " 39.32";
  t[Field::AbsoluteHumidity] = " 8.85";
  t[Field::MoistureContent] = " 0.00750";
  t[Field::DewPoint] = " 9.69";  // shown, but neither copied nor printed
  t[Field::BarometricPressure] = "101.325";
  t[Field::Velocity] = " 0.0";
  t[Field::VelocityPressure] = " 0.00";
  return t;
}

}  // namespace aerimon::test
