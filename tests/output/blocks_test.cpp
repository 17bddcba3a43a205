// SPDX-License-Identifier: GPL-3.0-or-later
// The Copy blocks byte for byte: every line ended by CR LF, values exactly as
// the window shows them, blanks and markers included.
#include "output/blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace aerimon::output {
namespace {

DisplayedTexts StartState() {
  DisplayedTexts t;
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

struct Case {
  const char* name;
  DisplayedTexts texts;
  std::string psych;
  std::string velocity;
};

Case NegativeHumidity() {
  DisplayedTexts t = StartState();
  t.txtCelWet = " 6.0";
  t.lblKelWet = " 279.2";
  t.lblFarWet = " 42.8";
  t.lblHum = "< 0";
  t.lblEnthalpy = " 20.00";
  t.lblMoisture = "< 0";
  t.lblMoisturekg = "< 0";
  return {"humidity below zero", t,
          "Aerimon V1.1\r\n"
          "Dry Bulb Temperature =  20.0 Celsius\r\n"
          "Dry Bulb Temperature =  293.2 Kelvin\r\n"
          "Dry Bulb Temperature =  68.0 Fahrenheit\r\n"
          "Wet Bulb Temperature =  6.0 Celsius\r\n"
          "Wet Bulb Temperature =  279.2 Kelvin\r\n"
          "Wet Bulb Temperature =  42.8 Fahrenheit\r\n"
          "Relative Humidity = < 0 %\r\n"
          "Enthalpy =  20.00 kJ/kg\r\n"
          "Moisture Content = < 0 g/m3\r\n"
          "Moisture Content = < 0 kg/kg of dry air\r\n"
          "Barometric Pressure = 101.325 kPa\r\n",
          "Aerimon V1.1\r\n"
          "Barometric Pressure = 101.325 kPa\r\n"
          "Velocity =  0.0 m/s\r\n"
          "Velocity Pressure =  0.00 Pa\r\n"};
}

Case NoResult() {
  // A pressure that the calculations cannot use: the markers and an empty
  // caption are copied as they stand.
  DisplayedTexts t = StartState();
  t.txtBar = "abc";
  t.lblHum = " *******";
  t.lblEnthalpy = "";
  t.lblVelocity = " 12.5";
  t.lblVelPress = " *******";
  return {"markers and an empty caption", t,
          "Aerimon V1.1\r\n"
          "Dry Bulb Temperature =  20.0 Celsius\r\n"
          "Dry Bulb Temperature =  293.2 Kelvin\r\n"
          "Dry Bulb Temperature =  68.0 Fahrenheit\r\n"
          "Wet Bulb Temperature =  14.0 Celsius\r\n"
          "Wet Bulb Temperature =  287.2 Kelvin\r\n"
          "Wet Bulb Temperature =  57.2 Fahrenheit\r\n"
          "Relative Humidity =  ******* %\r\n"
          "Enthalpy =  kJ/kg\r\n"
          "Moisture Content =  8.85 g/m3\r\n"
          "Moisture Content =  0.00750 kg/kg of dry air\r\n"
          "Barometric Pressure = abc kPa\r\n",
          "Aerimon V1.1\r\n"
          "Barometric Pressure = abc kPa\r\n"
          "Velocity =  12.5 m/s\r\n"
          "Velocity Pressure =  ******* Pa\r\n"};
}

Case Unconfirmed() {
  // Typed into the boxes but not yet confirmed with Enter: the texts as
  // typed, next to results still computed from the previous values.
  DisplayedTexts t = StartState();
  t.txtCelDry = "25";
  t.txtCelWet = "  1,5 x";
  t.txtBar = "98.5 kPa";
  return {"unconfirmed text boxes", t,
          "Aerimon V1.1\r\n"
          "Dry Bulb Temperature = 25 Celsius\r\n"
          "Dry Bulb Temperature =  293.2 Kelvin\r\n"
          "Dry Bulb Temperature =  68.0 Fahrenheit\r\n"
          "Wet Bulb Temperature =   1,5 x Celsius\r\n"
          "Wet Bulb Temperature =  287.2 Kelvin\r\n"
          "Wet Bulb Temperature =  57.2 Fahrenheit\r\n"
          "Relative Humidity =  51.02 %\r\n"
          "Enthalpy =  39.32 kJ/kg\r\n"
          "Moisture Content =  8.85 g/m3\r\n"
          "Moisture Content =  0.00750 kg/kg of dry air\r\n"
          "Barometric Pressure = 98.5 kPa kPa\r\n",
          "Aerimon V1.1\r\n"
          "Barometric Pressure = 98.5 kPa kPa\r\n"
          "Velocity =  0.0 m/s\r\n"
          "Velocity Pressure =  0.00 Pa\r\n"};
}

TEST(Blocks, AreBuiltByteForByteFromTheDisplayedTexts) {
  const Case cases[] = {
      {"start state", StartState(),
       "Aerimon V1.1\r\n"
       "Dry Bulb Temperature =  20.0 Celsius\r\n"
       "Dry Bulb Temperature =  293.2 Kelvin\r\n"
       "Dry Bulb Temperature =  68.0 Fahrenheit\r\n"
       "Wet Bulb Temperature =  14.0 Celsius\r\n"
       "Wet Bulb Temperature =  287.2 Kelvin\r\n"
       "Wet Bulb Temperature =  57.2 Fahrenheit\r\n"
       "Relative Humidity =  51.02 %\r\n"
       "Enthalpy =  39.32 kJ/kg\r\n"
       "Moisture Content =  8.85 g/m3\r\n"
       "Moisture Content =  0.00750 kg/kg of dry air\r\n"
       "Barometric Pressure = 101.325 kPa\r\n",
       "Aerimon V1.1\r\n"
       "Barometric Pressure = 101.325 kPa\r\n"
       "Velocity =  0.0 m/s\r\n"
       "Velocity Pressure =  0.00 Pa\r\n"},
      NegativeHumidity(),
      NoResult(),
      Unconfirmed(),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PsychBlock(c.texts), c.psych);
    EXPECT_EQ(VelocityBlock(c.texts), c.velocity);
  }
}

TEST(Blocks, CarryNonAsciiTextsUnchanged) {
  // The boxes take any text; UTF-8 passes through byte for byte.
  DisplayedTexts t = StartState();
  t.txtBar = "一〇一 kPa\t";
  EXPECT_EQ(VelocityBlock(t),
            "Aerimon V1.1\r\n"
            "Barometric Pressure = 一〇一 kPa\t kPa\r\n"
            "Velocity =  0.0 m/s\r\n"
            "Velocity Pressure =  0.00 Pa\r\n");
}

}  // namespace
}  // namespace aerimon::output
