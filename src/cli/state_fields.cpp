// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/state_fields.h"

#include <array>

#include "output/value_lines.h"

namespace aerimon::cli {

// Turns the computed display texts into CSV rows and into the labelled report. Both take out the
// blank that a number pattern leaves in front or after the minus sign, so " 5.0" becomes "5.0" and
// "- 5.0" becomes "-5.0"; other texts pass unchanged. AppendCsvRow does this inline for speed and
// turns to AppendCsvField when a text needs quoting, while ReportText goes through
// DisplayedValues, which holds the cleaned texts by field. The CSV header and rows share one
// column order, which has to be kept in step by hand.
void AppendWithoutPatternBlank(std::string& out, std::string_view display) {
  if (display.starts_with(' ')) {
    out.append(display.substr(1));
  } else if (display.starts_with("- ")) {
    out += '-';
    out.append(display.substr(2));
  } else {
    out.append(display);
  }
}

std::string WithoutPatternBlank(std::string_view display) {
  std::string text;
  AppendWithoutPatternBlank(text, display);
  return text;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b is written as "a""b".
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

namespace {

// The characters that would need quoting in a CSV field.
constexpr std::array<bool, 256> kQuoted = [] {
  // Indexed by byte value and built at compile time, so the row loop needs one lookup per
  // character instead of a search.
  std::array<bool, 256> quoted{};
  for (unsigned char c : {',', '"', '\r', '\n'}) quoted[c] = true;
  return quoted;
}();

}  // namespace

void AppendCsvRow(std::string& out, const psychro::StateInputs& inputs,
                  const psychro::StateTexts& texts) {
  const std::string_view displays[] = {
      texts.dry.celsius,
      texts.dry.kelvin,
      texts.dry.fahrenheit,
      texts.wet.celsius,
      texts.wet.kelvin,
      texts.wet.fahrenheit,
      texts.relativeHumidity.caption,
      texts.enthalpy,
      texts.moisture.absoluteHumidity.caption,
      texts.moisture.moistureContent.caption,
      texts.moisture.dewPoint.caption,
      inputs.pressureText,
      texts.velocity.velocity,
      texts.velocity.velocityPressure,
  };
  // This catches a differing count only. The order of the list above must match kCsvColumns by
  // hand, or values land under the wrong heading.
  static_assert(std::size(displays) == kCsvColumns.size());
  // Written straight into the row's room, since this runs once per row of a
  // batch; should a text hold a character that needs quoting, the row is
  // written again field by field.
  std::size_t room = std::size(displays);  // the commas and the line feed
  // An upper bound, since removing a blank only shortens a text: " 5.0" reserves four characters
  // and uses three. That is why the loop below can write without checking for the end.
  for (std::string_view display : displays) room += display.size();
  const std::size_t start = out.size();
  out.resize(start + room);
  // Taken after the resize, which may move the buffer.
  char* at = out.data() + start;
  bool quoted = false;
  for (std::string_view display : displays) {
    if (display.starts_with(' ')) {
      display.remove_prefix(1);
    } else if (display.starts_with("- ")) {
      *at++ = '-';
      display.remove_prefix(2);
    }
    for (char c : display) {
      // The character is written even when it needs quoting; the flag only marks the row for the
      // second pass.
      quoted |= kQuoted[static_cast<unsigned char>(c)];
      *at++ = c;
    }
    *at++ = ',';
  }
  // Each text was followed by a comma, so the last comma becomes the line feed.
  at[-1] = '\n';
  // Cuts off the room that removed blanks left over.
  out.resize(static_cast<std::size_t>(at - out.data()));
  if (!quoted) return;

  // Drops only this row's first attempt; rows already in out before start stay.
  out.resize(start);
  for (std::string_view display : displays) {
    if (out.size() != start) out += ',';
    AppendCsvField(out, WithoutPatternBlank(display));
  }
  out += '\n';
}

// Carries no dew point, which ReportText therefore takes straight from texts.
output::DisplayedTexts DisplayedValues(const psychro::StateInputs& inputs,
                                       const psychro::StateTexts& texts) {
  output::DisplayedTexts shown;
  shown.txtCelDry = WithoutPatternBlank(texts.dry.celsius);
  shown.lblKelDry = WithoutPatternBlank(texts.dry.kelvin);
  shown.lblFarDry = WithoutPatternBlank(texts.dry.fahrenheit);
  shown.txtCelWet = WithoutPatternBlank(texts.wet.celsius);
  shown.lblKelWet = WithoutPatternBlank(texts.wet.kelvin);
  shown.lblFarWet = WithoutPatternBlank(texts.wet.fahrenheit);
  shown.lblHum = WithoutPatternBlank(texts.relativeHumidity.caption);
  shown.lblEnthalpy = WithoutPatternBlank(texts.enthalpy);
  shown.lblMoisture = WithoutPatternBlank(texts.moisture.absoluteHumidity.caption);
  shown.lblMoisturekg = WithoutPatternBlank(texts.moisture.moistureContent.caption);
  shown.txtBar = WithoutPatternBlank(inputs.pressureText);
  shown.lblVelocity = WithoutPatternBlank(texts.velocity.velocity);
  shown.lblVelPress = WithoutPatternBlank(texts.velocity.velocityPressure);
  return shown;
}

// ReportLines sets the order, labels and units of the lines, and each value is looked up by the
// field its line names.
std::string ReportText(const psychro::StateInputs& inputs, const psychro::StateTexts& texts) {
  const output::DisplayedTexts shown = DisplayedValues(inputs, texts);
  std::string report;
  auto line = [&report](std::string_view label, std::string_view value, std::string_view unit) {
    report.append(label).append(value).append(unit) += '\n';
  };
  for (const output::ValueLine& value : output::ReportLines()) {
    line(value.label, shown[value.field], value.unit);
  }
  // The window shows the dew point but the printed report leaves it out.
  line("Dew Point = ", WithoutPatternBlank(texts.moisture.dewPoint.caption), " Celsius");
  return report;
}

}  // namespace aerimon::cli
