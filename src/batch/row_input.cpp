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
#include "display/entered_text.h"

namespace aerimon::cli {
namespace {

constexpr std::int16_t kTemperatureMaximum = 600;  // tenths of deg C
constexpr std::int16_t kVelocityMaximum = 400;     // tenths of m/s

// What a typed value is. TextToNumber decides what a number is; infinities
// and NaN are refused as well, whatever their spelling, since the window
// could never be given one. A plain number whose magnitude no double holds
// (1e400) is told apart, so that the message says what is wrong with it.
enum class Kind : std::uint8_t { kNotANumber, kNumber, kBeyondDoubleRange };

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

struct EnteredPressure {
  Kind kind = Kind::kNotANumber;
  std::string text;
};

EnteredPressure EnterPressure(std::string_view text) {
  const Kind kind = KindOf(text);
  if (kind != Kind::kNumber) return {kind, {}};
  return {kind, display::NormalisePressureText(text)};
}

// The distinct typed values of a run are few (a column of temperatures holds
// a few hundred different texts over any number of rows), and turning one
// into a bar position runs the full number formatting.
TextMemo<Entered, 4096, 22> enteredValues;
TextMemo<EnteredPressure, 1024, 22> enteredPressures;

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
  EnteredPressure enteredPressure = enteredPressures.Get(pressure, EnterPressure);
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
  inputs.pressureText = std::move(enteredPressure.text);
  return reading;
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
