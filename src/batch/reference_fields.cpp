// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/reference_fields.h"

#include "ashrae/ashrae2017.h"
#include "batch/state_fields.h"
#include "common/float_chars.h"
#include "common/format_num.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "fields/displayed_texts.h"

namespace aerimon::cli {
namespace {

constexpr std::size_t Index(Compared quantity) { return static_cast<std::size_t>(quantity); }

static_assert([] {
  for (std::size_t i = 0; i < kCompared.size(); ++i) {
    if (Index(kCompared[i].quantity) != i) return false;
  }
  return true;
}(), "kCompared lists the quantities in the order of the enumeration");

// The number a display reads, or none for a marker: the display less its
// pattern's blank must be wholly one number.
std::optional<double> ShownNumber(std::string_view display) {
  return TextToNumber(WithoutPatternBlank(display));
}

// "0.0000" for four decimals.
std::string Pattern(int decimals) {
  std::string pattern = "0.";
  pattern.append(static_cast<std::size_t>(decimals), '0');
  return pattern;
}

// The displayed value of each compared quantity.
constexpr std::array<output::Field, kComparedCount> kShownField{
    output::Field::RelativeHumidity, output::Field::Enthalpy, output::Field::AbsoluteHumidity,
    output::Field::MoistureContent, output::Field::DewPoint};

// FormatNum turns a double into this many significant digits before it
// rounds to the pattern's decimals; digits past them are zeros it wrote.
constexpr int kFormatNumDigits = 15;

// The significant digits of a written number: its digits from the first
// that is not 0.
int SignificantDigits(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    if (c >= '1' && c <= '9') ++count;
    else if (c == '0' && count > 0) ++count;
  }
  return count;
}

// d.ddde+xx with as few digits as read back as the same double.
std::string ShortestExponentForm(double value) {
  char buffer[40];
  for (int precision = 0;; ++precision) {
    const auto [end, error] = ScientificChars(buffer, buffer + sizeof buffer, value, precision);
    double back = 0;
    DecimalToDouble(buffer, end, back);
    if (back == value || precision >= 16) return std::string(buffer, end);
  }
}

// The column at which the handbook's figure starts in the one-state text:
// past the longest of the calculator's lines.
constexpr std::size_t kReferenceColumn = 46;
// And the difference, that far after it.
constexpr std::size_t kDifferenceColumn = 43;

}  // namespace

Comparisons Compare(const display::StateInputs& inputs, const display::StateTexts& texts) {
  const double dry = inputs.dryPosition / 10.0;
  const double wet = inputs.wetPosition / 10.0;
  const double pressure = ValText(inputs.pressureText);
  const ashrae2017::Figures reference = ashrae2017::ComputeFigures(dry, wet, pressure);
  const std::array<std::optional<double>, kComparedCount> figures{
      reference.relativeHumidity, reference.enthalpy, reference.absoluteHumidity,
      reference.moistureContent, reference.dewPoint};
  const auto displays = StateDisplays(inputs, texts);
  Comparisons c;
  for (std::size_t q = 0; q < kComparedCount; ++q) {
    c[q] = {ShownNumber(displays[output::Index(kShownField[q])]), figures[q]};
  }
  return c;
}

std::string FormatCompared(Compared quantity, std::optional<double> value) {
  if (!value) return {};
  const int decimals = kCompared[Index(quantity)].shownDecimals + kExtraDecimals;
  std::string text = FormatNum(*value, Pattern(decimals));
  if (SignificantDigits(text) > kFormatNumDigits) return ShortestExponentForm(*value);
  // A value that rounds to zero is written without a sign.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

ComparedTexts WriteComparison(Compared quantity, const Comparison& comparison) {
  ComparedTexts texts;
  texts.reference = FormatCompared(quantity, comparison.reference);
  if (!comparison.shown || !comparison.reference) return texts;
  double written = 0;
  const char* end = texts.reference.data() + texts.reference.size();
  DecimalToDouble(texts.reference.data(), end, written);
  texts.difference = FormatCompared(quantity, *comparison.shown - written);
  return texts;
}

std::string ReferenceHeaderColumns() {
  std::string columns;
  for (const ComparedDefinition& q : kCompared) columns.append(",ref_").append(q.column);
  for (const ComparedDefinition& q : kCompared) columns.append(",d_").append(q.column);
  return columns;
}

void AppendReferenceFields(std::string& out, const display::StateInputs& inputs,
                           const display::StateTexts& texts) {
  const Comparisons c = Compare(inputs, texts);
  std::array<ComparedTexts, kComparedCount> written;
  for (const ComparedDefinition& q : kCompared) {
    written[Index(q.quantity)] = WriteComparison(q.quantity, c[Index(q.quantity)]);
  }
  for (const ComparedTexts& w : written) (out += ',') += w.reference;
  for (const ComparedTexts& w : written) (out += ',') += w.difference;
}

std::string ReportTextWithReference(const display::StateInputs& inputs,
                                    const display::StateTexts& texts) {
  const Comparisons c = Compare(inputs, texts);
  const std::string plain = ReportText(inputs, texts);
  std::string text;
  std::string_view rest = plain;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const std::size_t lineStart = text.size();
    text.append(line);
    for (const ComparedDefinition& q : kCompared) {
      // The line of the figure, by the label and unit ReportText writes.
      const output::FieldDefinition& shape = output::Definition(kShownField[Index(q.quantity)]);
      if (!line.starts_with(shape.reportLabel) || !line.ends_with(shape.unit)) continue;
      const ComparedTexts written = WriteComparison(q.quantity, c[Index(q.quantity)]);
      const std::size_t width = text.size() - lineStart;
      text.append(width < kReferenceColumn ? kReferenceColumn - width : 1, ' ');
      std::string reference = "ASHRAE 2017 = ";
      if (!written.reference.empty()) {
        reference.append(written.reference).append(shape.unit);
      } else {
        reference += "none";
      }
      if (reference.size() < kDifferenceColumn) reference.resize(kDifferenceColumn, ' ');
      else reference += ' ';
      text.append(reference);
      text.append("difference = ")
          .append(written.difference.empty() ? "none" : written.difference);
      break;
    }
    text += '\n';
  }
  return text;
}

}  // namespace aerimon::cli
