// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the main window shows, defined once: for each one its label
// and unit in the clipboard blocks and the printed report, and its column
// in the batch tool's CSV. The blocks, the report, the batch tool's text and
// CSV and the window's own reading of its displays all go through this
// table (which control shows each value is the window definition's). The
// texts themselves are UTF-8, taken character for character as shown;
// nothing here is computed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace aerimon::output {

// One displayed value, named by the quantity it shows. In table order, which
// is also the order of the CSV columns.
enum class Field : std::uint8_t {
  DryBulbCelsius,
  DryBulbKelvin,
  DryBulbFahrenheit,
  WetBulbCelsius,
  WetBulbKelvin,
  WetBulbFahrenheit,
  RelativeHumidity,
  Enthalpy,
  AbsoluteHumidity,  // g/m3
  MoistureContent,   // kg/kg of dry air
  DewPoint,
  BarometricPressure,
  Velocity,
  VelocityPressure,
};
inline constexpr std::size_t kFieldCount = 14;

constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

// The outputs that carry a value's line (a bit set).
enum Outputs : std::uint8_t {
  kInNoOutput = 0,
  kInPsychBlock = 1,     // Copy > Psych
  kInVelocityBlock = 2,  // Copy > Veloc
  kInReport = 4,         // File > Print
};

struct FieldDefinition {
  Field field;
  std::string_view label;        // in the clipboard blocks; ends in " = "
  std::string_view reportLabel;  // in the printed report and the batch tool's text
  std::string_view unit;         // after the value; begins with a blank
  std::string_view csvColumn;    // the batch tool's CSV header
  int reportColumn;              // print column where the report's value starts
  std::uint8_t outputs;          // Outputs
};

namespace detail {
inline constexpr std::string_view kDry = "Dry Bulb Temperature = ";
inline constexpr std::string_view kWet = "Wet Bulb Temperature = ";
inline constexpr std::string_view kMoisture = "Moisture Content = ";
inline constexpr std::string_view kPressure = "Barometric Pressure = ";
inline constexpr std::uint8_t kCopiedAndPrinted = kInPsychBlock | kInReport;
}  // namespace detail

// The kelvin and Fahrenheit lines repeat their temperature's label, and both
// moisture lines say "Moisture Content = ". The report labels the relative
// humidity "% Saturation = " where the copies say "Relative Humidity = ", and
// starts the pressure's value one column further (31, all others 30). The dew
// point is shown in the window and written by the batch tool, but neither
// copied nor printed.
inline constexpr std::array<FieldDefinition, kFieldCount> kFields{{
    {Field::DryBulbCelsius, detail::kDry, detail::kDry, " Celsius", "dry_c", 30,
     detail::kCopiedAndPrinted},
    {Field::DryBulbKelvin, detail::kDry, detail::kDry, " Kelvin", "dry_k", 30,
     detail::kCopiedAndPrinted},
    {Field::DryBulbFahrenheit, detail::kDry, detail::kDry, " Fahrenheit", "dry_f", 30,
     detail::kCopiedAndPrinted},
    {Field::WetBulbCelsius, detail::kWet, detail::kWet, " Celsius", "wet_c", 30,
     detail::kCopiedAndPrinted},
    {Field::WetBulbKelvin, detail::kWet, detail::kWet, " Kelvin", "wet_k", 30,
     detail::kCopiedAndPrinted},
    {Field::WetBulbFahrenheit, detail::kWet, detail::kWet, " Fahrenheit", "wet_f", 30,
     detail::kCopiedAndPrinted},
    {Field::RelativeHumidity, "Relative Humidity = ", "% Saturation = ", " %", "rh", 30,
     detail::kCopiedAndPrinted},
    {Field::Enthalpy, "Enthalpy = ", "Enthalpy = ", " kJ/kg", "enthalpy", 30,
     detail::kCopiedAndPrinted},
    {Field::AbsoluteHumidity, detail::kMoisture, detail::kMoisture, " g/m3", "abs_humidity", 30,
     detail::kCopiedAndPrinted},
    {Field::MoistureContent, detail::kMoisture, detail::kMoisture, " kg/kg of dry air", "moisture",
     30, detail::kCopiedAndPrinted},
    {Field::DewPoint, "Dew Point = ", "Dew Point = ", " Celsius", "dew_point", 30, kInNoOutput},
    {Field::BarometricPressure, detail::kPressure, detail::kPressure, " kPa", "pressure", 31,
     detail::kCopiedAndPrinted | kInVelocityBlock},
    {Field::Velocity, "Velocity = ", "Velocity = ", " m/s", "velocity", 30,
     kInVelocityBlock | kInReport},
    {Field::VelocityPressure, "Velocity Pressure = ", "Velocity Pressure = ", " Pa",
     "velocity_pressure", 30, kInVelocityBlock | kInReport},
}};

static_assert([] {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (Index(kFields[i].field) != i) return false;
  }
  return true;
}(), "kFields lists the fields in the order of the enumeration");

constexpr const FieldDefinition& Definition(Field field) { return kFields[Index(field)]; }

// The text of every displayed value, as the window shows it.
struct DisplayedTexts {
  std::array<std::string, kFieldCount> texts;

  std::string& operator[](Field field) { return texts[Index(field)]; }
  const std::string& operator[](Field field) const { return texts[Index(field)]; }
};

// Every value read off the window by `read`, which is given a field's
// definition and returns the text of the control that shows it.
template <typename Read>
DisplayedTexts ReadDisplayedTexts(Read&& read) {
  DisplayedTexts shown;
  for (const FieldDefinition& definition : kFields) shown[definition.field] = read(definition);
  return shown;
}

}  // namespace aerimon::output
