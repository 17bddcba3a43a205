// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/state_fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "display/result_texts.h"
#include "common/memo.h"
#include "display/temperature_display.h"
#include "psychro/bars.h"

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

namespace {

// The three fields of a temperature at a position of the bar,
// "celsius,kelvin,fahrenheit" without the displays' blanks (at most 18
// characters: "60.0,333.2,140.0"), each worked out once.
using TemperatureFields = InlineText<31>;
static_assert(output::Index(Field::DryBulbKelvin) == output::Index(Field::DryBulbCelsius) + 1 &&
                  output::Index(Field::DryBulbFahrenheit) == output::Index(Field::DryBulbCelsius) + 2 &&
                  output::Index(Field::WetBulbKelvin) == output::Index(Field::WetBulbCelsius) + 1 &&
                  output::Index(Field::WetBulbFahrenheit) == output::Index(Field::WetBulbCelsius) + 2,
              "a temperature's three columns stand together");
Memo<TemperatureFields, psychro::kTemperatureBar.Positions()> temperatureFields;

char* AppendTemperature(char* at, std::int16_t position) {
  const TemperatureFields& fields = temperatureFields.Get(
      static_cast<std::size_t>(position - psychro::kTemperatureBar.minimum), [position] {
        const display::TemperatureTexts shown = display::ChangeDisplay(position);
        std::string text;
        for (std::string_view display : {shown.celsius.view(), shown.kelvin.view(),
                                         shown.fahrenheit.view()}) {
          if (!text.empty()) text += ',';
          AppendWithoutPatternBlank(text, display);
        }
        return TemperatureFields(text);
      });
  std::memcpy(at, fields.data(), 31);
  return at + fields.size();
}

}  // namespace

namespace {

// Room for every field at its longest (the written captions' rooms: 63
// characters for a single-precision result, 320 for a double), with the
// commas: about 1,050 characters; and for a leading field of up to 512.
constexpr std::size_t kPlainRowRoom = 2048;
constexpr std::size_t kLeadingRoom = 512;

// The row's fields from `at` on, ended by a line feed; gives its end.
// Inline in each writer, as the one writer was.
[[gnu::always_inline]] inline char* WritePlainRow(char* at, const PlainRow& row,
                                                  const psychro::StateResults& results) {
  using display::Form;
  const psychro::Moisture& moisture = results.moisture;
  for (const FieldDefinition& definition : kFields) {
    switch (definition.field) {
      // A temperature's three fields stand together, written at once.
      case Field::DryBulbCelsius: at = AppendTemperature(at, row.dryPosition); break;
      case Field::WetBulbCelsius: at = AppendTemperature(at, row.wetPosition); break;
      case Field::DryBulbKelvin:
      case Field::DryBulbFahrenheit:
      case Field::WetBulbKelvin:
      case Field::WetBulbFahrenheit: continue;
      case Field::RelativeHumidity:
        at += display::WriteRelativeHumidity<Form::Field>(at, results.relativeHumidity,
                                                          results.shownRelativeHumidity)
                  .length;
        break;
      case Field::Enthalpy: at += display::WriteEnthalpy<Form::Field>(at, results.enthalpy); break;
      case Field::AbsoluteHumidity:
        at += display::WriteAbsoluteHumidity<Form::Field>(at, moisture).length;
        break;
      case Field::MoistureContent:
        at += display::WriteMoistureContent<Form::Field>(at, moisture).length;
        break;
      case Field::DewPoint:
        at += display::WriteDewPoint<Form::Field>(at, results.dewPoint).length;
        break;
      case Field::BarometricPressure:  // the box as typed and normalised
        std::memcpy(at, row.pressure.text.data(), 31);
        at += row.pressure.text.size();
        break;
      case Field::Velocity: at += display::WriteVelocity<Form::Field>(at, row.velocityPosition); break;
      case Field::VelocityPressure:
        at += display::WriteVelocityPressure<Form::Field>(at, results.velocityPressure);
        break;
    }
    *at++ = ',';
  }
  at[-1] = '\n';
  return at;
}

}  // namespace

void AppendCsvRow(std::string& out, const PlainRow& row, const psychro::StateResults& results) {
  char buffer[kPlainRowRoom];
  const char* const end = WritePlainRow(buffer, row, results);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void AppendCsvRowAfter(std::string& out, std::string_view field, const PlainRow& row,
                       const psychro::StateResults& results) {
  char buffer[kPlainRowRoom + kLeadingRoom];
  char* at = buffer;
  if (field.size() < kLeadingRoom) {
    std::memcpy(at, field.data(), field.size());
    at += field.size();
  } else {
    out.append(field);
  }
  *at++ = ',';
  const char* const end = WritePlainRow(at, row, results);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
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
