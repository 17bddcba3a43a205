// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the typed values of one state (one CSV row, or the command line's
// arguments) into the inputs the window would hold after they were typed and
// confirmed with Enter, the velocity set on its bar.
//
// Unlike the window, nothing is clamped: a value the window would pull into
// its bar's range is an error here, so a batch never reports figures for a
// state other than the one asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/inline_text.h"
#include "display/pressure_reading.h"
#include "display/state_texts.h"

namespace aerimon::cli {

// The values of one state as typed, before any normalisation.
struct TypedState {
  std::string_view dry;                  // deg C
  std::string_view wet;                  // deg C
  std::string_view pressure = "101.325"; // kPa
  std::string_view velocity = "0";       // m/s
};

// Either the inputs of a state, or why the typed values are not one.
struct StateReading {
  display::StateInputs inputs;
  std::optional<std::string> error;  // set: inputs is meaningless
};

// Each value must be wholly one number after trimming blanks and tabs. The
// temperatures and the velocity are then taken to one decimal as the Enter
// handler of a temperature box does; they must lie in 0.0 to 60.0 deg C and
// 0.0 to 40.0 m/s, and the wet bulb may not be above the dry bulb. The
// pressure is normalised as the pressure box's Enter handler does and has no
// range: its out-of-range results are the calculator's own markers.
StateReading ReadState(const TypedState& typed);

// What a typed value is. TextToNumber decides what a number is; infinities
// and NaN are refused as well, whatever their spelling, since the window
// could never be given one. A plain number whose magnitude no double holds
// (1e400) is told apart, so that the message says what is wrong with it.
enum class TypedKind : std::uint8_t { kNotANumber, kNumber, kBeyondDoubleRange };

// A typed pressure (its blanks trimmed) as the pressure box's Enter handler
// leaves it: the box's text (NumberToText of its number, at most 24
// characters) and how the calculations read that text. Each distinct text is
// worked out once in a run, by whichever thread meets it first (the first
// 6,144 distinct texts are kept; any later new one is worked out each time
// it comes, with the same result).
struct PressureEntry {
  TypedKind kind = TypedKind::kNotANumber;
  InlineText<31> text;               // with kNumber only
  display::PressureReading reading;  // of `text`
};
PressureEntry EnterPressure(std::string_view trimmed);

// A row in the form nearly every batch has, read in one pass:
// "dry,wet[,pressure[,velocity]]" with the temperatures and the velocity
// plain decimals (blanks or tabs around, an optional sign, at most 15 digits
// and at most one point), the pressure a number, the values in their ranges
// and the wet bulb not above the dry bulb. Gives false for any other line,
// which SplitRow and ReadState then read, and refuse where they must: for a
// line both read, both give the same state.
struct PlainRow {
  std::int16_t dryPosition;       // tenths of deg C
  std::int16_t wetPosition;       // tenths of deg C
  std::int16_t velocityPosition;  // tenths of m/s
  PressureEntry pressure;
};
bool ReadPlainRow(std::string_view line, PlainRow& row);

// One field of a row in that plain form (blanks or tabs around, an optional
// sign, at most 15 digits and at most one point) as the bar position
// ReadState takes from it, which must lie in [0, maximum]. False for any
// other text, which ReadState then reads and refuses where it must.
bool ReadPlainPosition(std::string_view field, std::int16_t maximum, std::int16_t& position);

// The pressure of a row that gives none: the box's standard text, worked
// out once.
inline const PressureEntry& StandardPressure() {
  static const PressureEntry standard = EnterPressure(TypedState{}.pressure);
  return standard;
}

// Splits "dry,wet[,pressure[,velocity]]" (a trailing carriage return already
// removed). On a wrong field count gives no value and sets *error.
std::optional<TypedState> SplitRow(std::string_view line, std::string* error);

// True where the line is empty or holds only blanks and tabs.
bool IsBlankLine(std::string_view line);

// The names of the input columns, in their order.
inline constexpr std::string_view kInputColumns[] = {"dry", "wet", "pressure", "velocity"};

// True where the line is the tool's own header: the first two to four names
// of kInputColumns, separated by commas, each with blanks and tabs around it
// allowed ("dry,wet", " dry , wet , pressure "). Only this line may stand
// first in a batch without being read as a row.
bool IsHeaderLine(std::string_view line);

// A typed value as an error message may quote it: printable ASCII kept,
// every other byte as \xNN, and cut short when long, so that no input can
// put control sequences on the user's terminal or flood it.
std::string QuoteForMessage(std::string_view text);

}  // namespace aerimon::cli
