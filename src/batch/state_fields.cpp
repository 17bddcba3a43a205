// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/state_fields.h"

#include <algorithm>
#include <array>

namespace aerimon::cli {

using output::Field;
using output::FieldDefinition;
using output::kFields;

void AppendWithoutPatternBlank(std::string& out, std::string_view display) {
  const PatternBlankSplit split = SplitAtPatternBlank(display);
  out.append(split.sign).append(split.rest);
}

std::string WithoutPatternBlank(std::string_view display) {
  std::string text;
  AppendWithoutPatternBlank(text, display);
  return text;
}

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvHeader() {
  std::string header;
  for (std::string_view column : kCsvColumns) {
    if (!header.empty()) header += ',';
    header.append(column);
  }
  header += '\n';
  return header;
}

std::array<std::string_view, output::kFieldCount> StateDisplays(
    const display::StateInputs& inputs, const display::StateTexts& texts) {
  std::array<std::string_view, output::kFieldCount> shown;
  auto set = [&shown](Field field, std::string_view text) { shown[output::Index(field)] = text; };
  set(Field::DryBulbCelsius, texts.dry.celsius);
  set(Field::DryBulbKelvin, texts.dry.kelvin);
  set(Field::DryBulbFahrenheit, texts.dry.fahrenheit);
  set(Field::WetBulbCelsius, texts.wet.celsius);
  set(Field::WetBulbKelvin, texts.wet.kelvin);
  set(Field::WetBulbFahrenheit, texts.wet.fahrenheit);
  set(Field::RelativeHumidity, texts.relativeHumidity.caption);
  set(Field::Enthalpy, texts.enthalpy);
  set(Field::AbsoluteHumidity, texts.moisture.absoluteHumidity.caption);
  set(Field::MoistureContent, texts.moisture.moistureContent.caption);
  set(Field::DewPoint, texts.moisture.dewPoint.caption);
  set(Field::BarometricPressure, inputs.pressureText);  // the box as typed
  set(Field::Velocity, texts.velocity.velocity);
  set(Field::VelocityPressure, texts.velocity.velocityPressure);
  return shown;
}

namespace {

// The characters that would need quoting in a CSV field.
constexpr std::array<bool, 256> kQuoted = [] {
  std::array<bool, 256> quoted{};
  for (unsigned char c : {',', '"', '\r', '\n'}) quoted[c] = true;
  return quoted;
}();

}  // namespace

void AppendCsvRow(std::string& out, const display::StateInputs& inputs,
                  const display::StateTexts& texts) {
  const std::array<std::string_view, output::kFieldCount> displays = StateDisplays(inputs, texts);
  // Written straight into the row's room, since this runs once per row of a
  // batch; should a text hold a character that needs quoting, the row is
  // written again field by field.
  std::size_t room = displays.size();  // the commas and the line feed
  for (std::string_view display : displays) room += display.size();
  const std::size_t start = out.size();
  out.resize(start + room);
  char* at = out.data() + start;
  bool quoted = false;
  for (std::string_view display : displays) {
    const PatternBlankSplit split = SplitAtPatternBlank(display);
    at = std::copy(split.sign.begin(), split.sign.end(), at);
    for (char c : split.rest) {
      quoted |= kQuoted[static_cast<unsigned char>(c)];
      *at++ = c;
    }
    *at++ = ',';
  }
  at[-1] = '\n';
  out.resize(static_cast<std::size_t>(at - out.data()));
  if (!quoted) return;

  out.resize(start);
  for (std::string_view display : displays) {
    if (out.size() != start) out += ',';
    AppendCsvField(out, WithoutPatternBlank(display));
  }
  out += '\n';
}

output::DisplayedTexts DisplayedValues(const display::StateInputs& inputs,
                                       const display::StateTexts& texts) {
  const std::array<std::string_view, output::kFieldCount> displays = StateDisplays(inputs, texts);
  return output::ReadDisplayedTexts([&displays](const FieldDefinition& field) {
    return WithoutPatternBlank(displays[output::Index(field.field)]);
  });
}

std::string ReportText(const display::StateInputs& inputs, const display::StateTexts& texts) {
  const output::DisplayedTexts shown = DisplayedValues(inputs, texts);
  std::string report;
  auto line = [&](const FieldDefinition& field) {
    report.append(field.reportLabel).append(shown[field.field]).append(field.unit) += '\n';
  };
  // The printed report's lines, then what the window shows but the report
  // leaves out (the dew point).
  for (const FieldDefinition& field : kFields) {
    if ((field.outputs & output::kInReport) != 0) line(field);
  }
  for (const FieldDefinition& field : kFields) {
    if ((field.outputs & output::kInReport) == 0) line(field);
  }
  return report;
}

}  // namespace aerimon::cli
