// SPDX-License-Identifier: GPL-3.0-or-later
// The Copy blocks byte for byte: every line ended by CR LF, values exactly as
// the window shows them, blanks and markers included.
#include "output/blocks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "displayed_texts_samples.h"

namespace aerimon::output {
namespace {

using test::StartState;

// The blocks of the start state, in full.
const std::string kStartPsych =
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
    "Barometric Pressure = 101.325 kPa\r\n";
const std::string kStartVelocity =
    "Aerimon V1.1\r\n"
    "Barometric Pressure = 101.325 kPa\r\n"
    "Velocity =  0.0 m/s\r\n"
    "Velocity Pressure =  0.00 Pa\r\n";

// A whole line of a block, without its CR LF, and the line expected instead.
struct LineChange {
  std::string_view from, to;
};

// `block` with each line changed; a line the block does not hold fails the
// test, so that a mistyped line cannot pass unnoticed.
std::string WithLines(std::string block, std::initializer_list<LineChange> changes) {
  for (const LineChange& change : changes) {
    const std::string from = "\n" + std::string(change.from) + "\r\n";
    const std::size_t at = block.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no line \"" << change.from << "\" in the block";
      continue;
    }
    block.replace(at, from.size(), "\n" + std::string(change.to) + "\r\n");
  }
  return block;
}

DisplayedTexts NegativeHumidity() {
  DisplayedTexts t = StartState();
  t[Field::WetBulbCelsius] = " 6.0";
  t[Field::WetBulbKelvin] = " 279.2";
  t[Field::WetBulbFahrenheit] = " 42.8";
  t[Field::RelativeHumidity] = "< 0";
  t[Field::Enthalpy] = " 20.00";
  t[Field::AbsoluteHumidity] = "< 0";
  t[Field::MoistureContent] = "< 0";
  return t;
}

// A pressure that the calculations cannot use: the markers and an empty
// caption are copied as they stand.
DisplayedTexts NoResult() {
  DisplayedTexts t = StartState();
  t[Field::BarometricPressure] = "abc";
  t[Field::RelativeHumidity] = " *******";
  t[Field::Enthalpy] = "";
  t[Field::Velocity] = " 12.5";
  t[Field::VelocityPressure] = " *******";
  return t;
}

// Typed into the boxes but not yet confirmed with Enter: the texts as typed,
// next to results still computed from the previous values.
DisplayedTexts Unconfirmed() {
  DisplayedTexts t = StartState();
  t[Field::DryBulbCelsius] = "25";
  t[Field::WetBulbCelsius] = "  1,5 x";
  t[Field::BarometricPressure] = "98.5 kPa";
  return t;
}

TEST(Blocks, AreBuiltByteForByteFromTheDisplayedTexts) {
  struct Case {
    const char* name;
    DisplayedTexts texts;
    std::string psych;
    std::string velocity;
  };
  const Case cases[] = {
      {"start state", StartState(), kStartPsych, kStartVelocity},
      {"humidity below zero", NegativeHumidity(),
       WithLines(kStartPsych,
                 {
                     {"Wet Bulb Temperature =  14.0 Celsius",
                      "Wet Bulb Temperature =  6.0 Celsius"},
                     {"Wet Bulb Temperature =  287.2 Kelvin",
                      "Wet Bulb Temperature =  279.2 Kelvin"},
                     {"Wet Bulb Temperature =  57.2 Fahrenheit",
                      "Wet Bulb Temperature =  42.8 Fahrenheit"},
                     {"Relative Humidity =  51.02 %", "Relative Humidity = < 0 %"},
                     {"Enthalpy =  39.32 kJ/kg", "Enthalpy =  20.00 kJ/kg"},
                     {"Moisture Content =  8.85 g/m3", "Moisture Content = < 0 g/m3"},
                     {"Moisture Content =  0.00750 kg/kg of dry air",
                      "Moisture Content = < 0 kg/kg of dry air"},
                 }),
       kStartVelocity},
      {"markers and an empty caption", NoResult(),
       WithLines(kStartPsych,
                 {
                     {"Relative Humidity =  51.02 %", "Relative Humidity =  ******* %"},
                     {"Enthalpy =  39.32 kJ/kg", "Enthalpy =  kJ/kg"},
                     {"Barometric Pressure = 101.325 kPa", "Barometric Pressure = abc kPa"},
                 }),
       WithLines(kStartVelocity,
                 {
                     {"Barometric Pressure = 101.325 kPa", "Barometric Pressure = abc kPa"},
                     {"Velocity =  0.0 m/s", "Velocity =  12.5 m/s"},
                     {"Velocity Pressure =  0.00 Pa", "Velocity Pressure =  ******* Pa"},
                 })},
      {"unconfirmed text boxes", Unconfirmed(),
       WithLines(kStartPsych,
                 {
                     {"Dry Bulb Temperature =  20.0 Celsius", "Dry Bulb Temperature = 25 Celsius"},
                     {"Wet Bulb Temperature =  14.0 Celsius",
                      "Wet Bulb Temperature =   1,5 x Celsius"},
                     {"Barometric Pressure = 101.325 kPa", "Barometric Pressure = 98.5 kPa kPa"},
                 }),
       WithLines(kStartVelocity,
                 {
                     {"Barometric Pressure = 101.325 kPa", "Barometric Pressure = 98.5 kPa kPa"},
                 })},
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
  t[Field::BarometricPressure] = "一〇一 kPa\t";
  EXPECT_EQ(VelocityBlock(t),
            "Aerimon V1.1\r\n"
            "Barometric Pressure = 一〇一 kPa\t kPa\r\n"
            "Velocity =  0.0 m/s\r\n"
            "Velocity Pressure =  0.00 Pa\r\n");
}

}  // namespace
}  // namespace aerimon::output
