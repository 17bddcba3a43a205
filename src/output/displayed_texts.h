// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the main window shows, character for character, as the clipboard
// copies and the printed report take them (UTF-8). Nothing here is computed.
#include <string>

namespace aerimon::output {

// One displayed value, named by the control that shows it.
enum class Field {
  txtCelDry, lblKelDry, lblFarDry,
  txtCelWet, lblKelWet, lblFarWet,
  lblHum, lblEnthalpy, lblMoisture, lblMoisturekg,
  txtBar, lblVelocity, lblVelPress,
};

struct DisplayedTexts {
  std::string txtCelDry, lblKelDry, lblFarDry;
  std::string txtCelWet, lblKelWet, lblFarWet;
  std::string lblHum, lblEnthalpy;
  std::string lblMoisture;    // absolute humidity, g/m3
  std::string lblMoisturekg;  // moisture content, kg/kg of dry air
  std::string txtBar;
  std::string lblVelocity, lblVelPress;

  const std::string& operator[](Field field) const;
};

}  // namespace aerimon::output
