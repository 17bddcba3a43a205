// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/row_input.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>

#include "common/float_chars.h"
#include "common/memo.h"
#include "common/text_chars.h"
#include "common/text_to_number.h"
#include "common/number_to_text.h"
#include "common/val_text.h"
#include "display/entered_text.h"
#include "psychro/bars.h"

namespace aerimon::cli {
namespace {

using Kind = TypedKind;

constexpr std::int16_t kTemperatureMaximum = psychro::kTemperatureBar.maximum;  // tenths of deg C
constexpr std::int16_t kVelocityMaximum = psychro::kVelocityBar.maximum;        // tenths of m/s
static_assert(psychro::kTemperatureBar.minimum == 0 && psychro::kVelocityBar.minimum == 0,
              "the messages name the bars' ranges from 0");

// True where the text (without blanks around it) is written as a plain
// number, sign, digits, point and exponent, but its magnitude overflows a
// double. Called only for texts TextToNumber refused, which leaves an
// underflow (1e-400, read as 0) out of the question.
bool IsBeyondDoubleRange(std::string_view text) {
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) {
    return false;
  }
  double value = 0;
  const auto [end, error] = DecimalToDouble(text.data(), text.data() + text.size(), value);
  return error == std::errc::result_out_of_range && end == text.data() + text.size();
}

Kind KindOf(std::string_view text) {
  if (const std::optional<double> value = TextToNumber(text)) {
    return std::isfinite(*value) ? Kind::kNumber : Kind::kNotANumber;
  }
  return IsBeyondDoubleRange(text) ? Kind::kBeyondDoubleRange : Kind::kNotANumber;
}

std::string NotANumber(std::string_view name, std::string_view text) {
  return std::string(name) + " " + QuoteForMessage(text) + " is not a number";
}

// What a typed temperature or velocity gives: whether it is a number, and
// the bar position the window takes from it: "##0.0" of it, then ten times
// that. The limits passed are the whole 16-bit range, so values far outside
// the bar's range stay outside it and are refused below instead of being
// clamped onto the bar.
struct Entered {
  Kind kind = Kind::kNotANumber;
  std::int16_t position = 0;
};

Entered EnterValue(std::string_view text) {
  const Kind kind = KindOf(text);
  if (kind != Kind::kNumber) return {kind, 0};
  return {kind, display::TemperaturePositionFor(display::NormaliseTemperatureText(text),
                                                std::numeric_limits<std::int16_t>::min(),
                                                std::numeric_limits<std::int16_t>::max())};
}

PressureEntry WorkOutPressure(std::string_view text) {
  PressureEntry entry;
  if (const auto plain = display::NormalisePlainPressure(text)) {
    // A plain decimal is a number.
    return {Kind::kNumber, plain->text, plain->reading};
  }
  entry.kind = KindOf(text);
  if (entry.kind != Kind::kNumber) return entry;
  entry.text = display::NormalisePressureText(text);
  entry.reading = display::ReadPressureText(entry.text);
  return entry;
}

// The distinct typed values of a run are few (a column of temperatures holds
// a few hundred different texts over any number of rows), and turning one
// into a bar position runs the full number formatting.
TextMemo<Entered, 4096, 22> enteredValues;
// A pressure column holds as many texts as the air had pressures: a year of
// hourly readings to 0.01 kPa has at most a few thousand. Longer texts than
// the slots hold (24 bytes, far more than any pressure's digits) are worked
// out each time.
TextMemo<PressureEntry, 8192, 24> enteredPressures;

// Reads a plain decimal field of a row from `at`, up to the comma or the
// line's end, as the Enter handler of a temperature box reads it: ten times
// the number it writes ("##0.0" of its 15 significant digits, halves away
// from zero). A text of at most 15 digits is its own 15 significant digits,
// so the tenths are its integer digits and first decimal, one more where the
// second decimal is 5 or more. Leaves `at` after the field's comma (or at
// the end); false for any other text, and where the tenths fall outside
// [0, maximum].
bool PlainTenths(const char*& at, const char* end, std::int16_t maximum, std::int16_t& position) {
  auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  const char* p = at;
  // The shape nearly every field has, one to three digits, the point and one
  // decimal ("20.1"), told at once.
  if (end - p >= 3 && digit(p[0])) {
    int tenths = p[0] - '0';
    const char* q = p + 1;
    for (int more = 0; more < 2 && q != end && digit(*q); ++more) tenths = tenths * 10 + (*q++ - '0');
    if (end - q >= 2 && q[0] == '.' && digit(q[1]) && (end - q == 2 || q[2] == ',')) {
      tenths = tenths * 10 + (q[1] - '0');
      if (tenths > maximum) return false;
      position = static_cast<std::int16_t>(tenths);
      at = end - q == 2 ? end : q + 3;
      return true;
    }
  }
  while (p != end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* const digitsStart = p;
  std::int64_t tenths = 0;
  // At most 15 digits in all, so that the tenths stay far inside 64 bits.
  while (p != end && IsDigit(*p)) {
    if (p - digitsStart == 15) return false;
    tenths = tenths * 10 + (*p++ - '0');
  }
  tenths *= 10;
  int digits = static_cast<int>(p - digitsStart);
  if (p != end && *p == '.') {
    const char* const decimals = ++p;
    while (p != end && IsDigit(*p)) ++p;
    const auto count = static_cast<int>(p - decimals);
    if (count > 0) tenths += decimals[0] - '0';
    if (count > 1 && decimals[1] >= '5') ++tenths;
    digits += count;
  }
  while (p != end && IsBlank(*p)) ++p;
  if (p != end && *p != ',') return false;
  if (digits == 0 || digits > 15) return false;
  if (negative) tenths = -tenths;
  if (tenths < 0 || tenths > maximum) return false;
  position = static_cast<std::int16_t>(tenths);
  at = p == end ? p : p + 1;
  return true;
}

// Sets `position` from a typed temperature or velocity; false, with the
// reading's error set, where the value is refused.
bool ReadPosition(std::string_view name, std::string_view typed, std::int16_t maximum,
                  std::string_view range, std::int16_t& position, StateReading& reading) {
  const std::string_view text = TrimBlanks(typed);
  const Entered entered = enteredValues.Get(text, EnterValue);
  if (entered.kind == Kind::kNotANumber) {
    reading.error = NotANumber(name, text);
    return false;
  }
  // A magnitude beyond the double range is far outside the bar's range too.
  if (entered.kind == Kind::kBeyondDoubleRange || entered.position < 0 ||
      entered.position > maximum) {
    reading.error = std::string(name) + " " + QuoteForMessage(text) + " is outside " +
                    std::string(range);
    return false;
  }
  position = entered.position;
  return true;
}

}  // namespace

StateReading ReadState(const TypedState& typed) {
  StateReading reading{};
  display::StateInputs& inputs = reading.inputs;
  if (!ReadPosition("dry bulb", typed.dry, kTemperatureMaximum, "0.0 to 60.0 C",
                    inputs.dryPosition, reading) ||
      !ReadPosition("wet bulb", typed.wet, kTemperatureMaximum, "0.0 to 60.0 C",
                    inputs.wetPosition, reading)) {
    return reading;
  }
  if (inputs.wetPosition > inputs.dryPosition) {
    reading.error = "wet bulb " + QuoteForMessage(TrimBlanks(typed.wet)) + " is above dry bulb " +
                    QuoteForMessage(TrimBlanks(typed.dry));
    return reading;
  }
  const std::string_view pressure = TrimBlanks(typed.pressure);
  const PressureEntry enteredPressure = EnterPressure(pressure);
  if (enteredPressure.kind == Kind::kNotANumber) {
    reading.error = NotANumber("pressure", pressure);
    return reading;
  }
  if (enteredPressure.kind == Kind::kBeyondDoubleRange) {
    reading.error = "pressure " + QuoteForMessage(pressure) +
                    " is out of range (its magnitude is beyond 1.8e308)";
    return reading;
  }
  if (!ReadPosition("velocity", typed.velocity, kVelocityMaximum, "0.0 to 40.0 m/s",
                    inputs.velocityPosition, reading)) {
    return reading;
  }
  inputs.pressureText = enteredPressure.text.str();
  return reading;
}

PressureEntry EnterPressure(std::string_view trimmed) {
  return enteredPressures.Get(trimmed, WorkOutPressure);
}

bool ReadPlainRow(std::string_view line, PlainRow& row) {
  const char* at = line.data();
  const char* const end = at + line.size();
  if (!PlainTenths(at, end, kTemperatureMaximum, row.dryPosition)) return false;
  // A dry bulb alone is no row of this form.
  if (at == end || !PlainTenths(at, end, row.dryPosition, row.wetPosition)) return false;
  if (at == end && at[-1] != ',') {
    row.velocityPosition = 0;
    row.pressure = StandardPressure();
    return true;
  }
  // The pressure field, up to its comma; then the velocity, the last field.
  const char* const pressureStart = at;
  while (at != end && *at != ',') ++at;
  row.pressure = EnterPressure(
      TrimBlanks(std::string_view(pressureStart, static_cast<std::size_t>(at - pressureStart))));
  if (row.pressure.kind != Kind::kNumber) return false;
  if (at == end) {
    row.velocityPosition = 0;
    return true;
  }
  ++at;
  return PlainTenths(at, end, kVelocityMaximum, row.velocityPosition) &&
         at == end && at[-1] != ',';
}

bool ReadPlainPosition(std::string_view field, std::int16_t maximum, std::int16_t& position) {
  const char* at = field.data();
  const char* const end = at + field.size();
  return PlainTenths(at, end, maximum, position) && at == end;
}

std::optional<TypedState> SplitRow(std::string_view line, std::string* error) {
  std::string_view fields[4];
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    const std::string_view field =
        line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (count < 4) fields[count] = field;
    ++count;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count < 2 || count > 4) {
    if (error) *error = "expected 2 to 4 fields (dry,wet[,pressure[,velocity]]), found " +
                        std::to_string(count);
    return std::nullopt;
  }
  TypedState typed{fields[0], fields[1]};
  if (count > 2) typed.pressure = fields[2];
  if (count > 3) typed.velocity = fields[3];
  return typed;
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

bool IsHeaderLine(std::string_view line) {
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = line.find(',');
    if (count == std::size(kInputColumns) ||
        TrimBlanks(line.substr(0, comma)) != kInputColumns[count]) {
      return false;
    }
    ++count;
    if (comma == std::string_view::npos) return count >= 2;
    line.remove_prefix(comma + 1);
  }
}

std::string QuoteForMessage(std::string_view text) {
  constexpr std::size_t kShown = 40;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
      quoted += static_cast<char>(c);
    } else {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 0xf];
    }
  }
  if (text.size() > kShown) quoted += "...";
  quoted += '\'';
  return quoted;
}

}  // namespace aerimon::cli
