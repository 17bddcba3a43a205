// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the main window shows, as the output tests take them.
#include "output/displayed_texts.h"

namespace aerimon::test {

// The window just after start-up, every value with its pattern's blank.
inline output::DisplayedTexts StartState() {
  output::DisplayedTexts t;
  t.txtCelDry = " 20.0";
  t.lblKelDry = " 293.2";
  t.lblFarDry = " 68.0";
  t.txtCelWet = " 14.0";
  t.lblKelWet = " 287.2";
  t.lblFarWet = " 57.2";
  t.lblHum = " 51.02";
  t.lblEnthalpy = " 39.32";
  t.lblMoisture = " 8.85";
  t.lblMoisturekg = " 0.00750";
  t.txtBar = "101.325";
  t.lblVelocity = " 0.0";
  t.lblVelPress = " 0.00";
  return t;
}

}  // namespace aerimon::test
