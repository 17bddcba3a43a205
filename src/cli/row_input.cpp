// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/row_input.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/text_to_number.h"
#include "psychro/entered_text.h"

namespace aerimon::cli {
namespace {

// Reads typed states, given as separate values or as one CSV line, into the inputs of the
// computation. SplitRow cuts a line into a TypedState; ReadState trims, checks and converts its
// four texts, keeping both temperatures and the velocity as whole tenths and the pressure as text.
// A refusal travels back as a message inside the result, and the first one found ends the reading.
// QuoteForMessage makes the offending text printable for those messages.
constexpr std::int16_t kTemperatureMaximum = 600;  // tenths of deg C
constexpr std::int16_t kVelocityMaximum = 400;     // tenths of m/s

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the same characters, so it lives no longer than the text passed in.
// Text of blanks alone becomes empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A typed value that is wholly one finite number. TextToNumber decides what
// a number is; infinities and NaN are refused as well, whatever their
// spelling, since the window could never be given one.
std::optional<std::string> CheckNumber(std::string_view name, std::string_view text) {
  const std::optional<double> value = TextToNumber(text);
  if (value && std::isfinite(*value)) return std::nullopt;
  return std::string(name) + " " + QuoteForMessage(text) + " is not a number";
}

// The bar position the window takes from a typed value: "##0.0" of it, then
// ten times that. The limits passed are the whole 16-bit range, so values
// far outside the bar's range stay outside it and are refused below instead
// of being clamped onto the bar.
std::int16_t EnteredPosition(std::string_view text) {
  return psychro::TemperaturePositionFor(psychro::NormaliseTemperatureText(text),
                                         std::numeric_limits<std::int16_t>::min(),
                                         std::numeric_limits<std::int16_t>::max());
}

// The position counts only where error is empty: text that is no number leaves a placeholder 0,
// which would otherwise pass for a real reading.
struct Positioned {
  std::int16_t position;
  std::optional<std::string> error;
};

// The number check comes before the conversion, so EnteredPosition sees only finite numbers. The
// range is tested on the position in tenths: 60.0 becomes 600 and is the last temperature
// accepted.
Positioned ReadPosition(std::string_view name, std::string_view typed,
                        std::int16_t maximum, std::string_view range) {
  const std::string_view text = Trimmed(typed);
  if (auto error = CheckNumber(name, text)) return {0, std::move(error)};
  const std::int16_t position = EnteredPosition(text);
  if (position < 0 || position > maximum) {
    return {position, std::string(name) + " " + QuoteForMessage(text) + " is outside " +
                          std::string(range)};
  }
  return {position, std::nullopt};
}

}  // namespace

StateReading ReadState(const TypedState& typed) {
  StateReading reading{};
  auto fail = [&reading](std::string message) {
    reading.error = std::move(message);
    return reading;
  };
  const Positioned dry = ReadPosition("dry bulb", typed.dry, kTemperatureMaximum, "0.0 to 60.0 C");
  if (dry.error) return fail(*dry.error);
  const Positioned wet = ReadPosition("wet bulb", typed.wet, kTemperatureMaximum, "0.0 to 60.0 C");
  if (wet.error) return fail(*wet.error);
  // Compared as positions, so in tenths as the computation gets them, not as typed. Equal bulbs,
  // such as 25.0 and 25.0 (250 and 250), are accepted.
  if (wet.position > dry.position) {
    return fail("wet bulb " + QuoteForMessage(Trimmed(typed.wet)) + " is above dry bulb " +
                QuoteForMessage(Trimmed(typed.dry)));
  }
  const std::string_view pressure = Trimmed(typed.pressure);
  // Pressure has no range check here; it only has to be a finite number.
  if (auto error = CheckNumber("pressure", pressure)) return fail(*error);
  const Positioned velocity = ReadPosition("velocity", typed.velocity, kVelocityMaximum,
                                           "0.0 to 40.0 m/s");
  if (velocity.error) return fail(*velocity.error);

  // The inputs are filled in only after every check has passed, so a refused reading still holds
  // its initial ones.
  reading.inputs.dryPosition = dry.position;
  reading.inputs.wetPosition = wet.position;
  reading.inputs.velocityPosition = velocity.position;
  reading.inputs.pressureText = psychro::NormalisePressureText(pressure);
  return reading;
}

// The fields are views into line, which must outlive the result. Empty fields count: "20,15," has
// three, and its empty pressure replaces the default. error may be null when no message is wanted.
std::optional<TypedState> SplitRow(std::string_view line, std::string* error) {
  std::string_view fields[4];
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    const std::string_view field =
        line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (count < 4) fields[count] = field;
    // Counting goes on past the fourth field, though nothing more is stored, so the message can
    // give the real number found.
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

// An empty line counts as blank; a carriage return does not.
bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

// Looks only at the start: "-.5" and "1abc" pass, while "-" and "." do not, because a digit must
// follow the sign or the point.
bool StartsWithNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  auto digit = [&line](std::size_t at) { return at < line.size() && line[at] >= '0' && line[at] <= '9'; };
  return digit(i) || (i < line.size() && line[i] == '.' && digit(i + 1));
}

// Backslash and quote are escaped too, so the closing quote and the escapes cannot be mistaken for
// typed characters. At most 40 input bytes are shown, and a tab appears as \x09.
std::string QuoteForMessage(std::string_view text) {
  constexpr std::size_t kShown = 40;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Unsigned, so that bytes from 0x80 up give table indexes from 0 to 15 below; 0xe9 becomes
    // \xe9.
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
