// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/value_lines.h"

#include <array>

namespace aerimon::output {
namespace {

// Keeps the wording, units and order of the value lines in constant tables, and finds the
// displayed text that belongs to a field. Both clipboard blocks copy entries from the report's
// table by index, so a label or unit changed there can change the clipboard too. A line holds only
// a Field; its text is found through DisplayedTexts.
constexpr std::string_view kDry = "Dry Bulb Temperature = ";
constexpr std::string_view kWet = "Wet Bulb Temperature = ";
constexpr std::string_view kMoisture = "Moisture Content = ";
constexpr std::string_view kPressure = "Barometric Pressure = ";

// The report's values start at print column 30; the pressure's at 31.
constexpr int kColumn = 30;
constexpr int kPressureColumn = 31;

// The report labels the relative humidity "% Saturation = " where the
// clipboard says "Relative Humidity = "; otherwise the lines agree.
constexpr std::array kReport{
    ValueLine{kDry, Field::txtCelDry, " Celsius", kColumn},
    ValueLine{kDry, Field::lblKelDry, " Kelvin", kColumn},
    ValueLine{kDry, Field::lblFarDry, " Fahrenheit", kColumn},
    ValueLine{kWet, Field::txtCelWet, " Celsius", kColumn},
    ValueLine{kWet, Field::lblKelWet, " Kelvin", kColumn},
    ValueLine{kWet, Field::lblFarWet, " Fahrenheit", kColumn},
    ValueLine{"% Saturation = ", Field::lblHum, " %", kColumn},
    ValueLine{"Enthalpy = ", Field::lblEnthalpy, " kJ/kg", kColumn},
    ValueLine{kMoisture, Field::lblMoisture, " g/m3", kColumn},
    ValueLine{kMoisture, Field::lblMoisturekg, " kg/kg of dry air", kColumn},
    ValueLine{kPressure, Field::txtBar, " kPa", kPressureColumn},
    ValueLine{"Velocity = ", Field::lblVelocity, " m/s", kColumn},
    ValueLine{"Velocity Pressure = ", Field::lblVelPress, " Pa", kColumn},
};

// Entries are picked by position, so inserting or reordering lines in kReport changes what is
// copied here. Index 6 is left out for a line with the clipboard's own label on the same field,
// lblHum.
constexpr std::array kPsych{
    kReport[0], kReport[1], kReport[2], kReport[3], kReport[4], kReport[5],
    ValueLine{"Relative Humidity = ", Field::lblHum, " %", kColumn},
    kReport[7], kReport[8], kReport[9], kReport[10],
};

// Index 10 is the barometric pressure, which therefore stands in both clipboard blocks.
constexpr std::array kVelocity{kReport[10], kReport[11], kReport[12]};

}  // namespace

// The tables have static storage, so these spans stay valid while the program runs.
std::span<const ValueLine> PsychBlockLines() { return kPsych; }
std::span<const ValueLine> VelocityBlockLines() { return kVelocity; }
std::span<const ValueLine> ReportLines() { return kReport; }

// Returns a reference into this object, not a copy, so it must not outlive the object.
const std::string& DisplayedTexts::operator[](Field field) const {
  // With no default case, a compiler can warn when a new Field is not handled.
  switch (field) {
    case Field::txtCelDry: return txtCelDry;
    case Field::lblKelDry: return lblKelDry;
    case Field::lblFarDry: return lblFarDry;
    case Field::txtCelWet: return txtCelWet;
    case Field::lblKelWet: return lblKelWet;
    case Field::lblFarWet: return lblFarWet;
    case Field::lblHum: return lblHum;
    case Field::lblEnthalpy: return lblEnthalpy;
    case Field::lblMoisture: return lblMoisture;
    case Field::lblMoisturekg: return lblMoisturekg;
    case Field::txtBar: return txtBar;
    case Field::lblVelocity: return lblVelocity;
    case Field::lblVelPress: return lblVelPress;
  }
  return txtBar;  // not reached: every field is listed above
}

}  // namespace aerimon::output
