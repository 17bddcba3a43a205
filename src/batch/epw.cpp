// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/epw.h"

#include <cmath>
#include <string>
#include <vector>

#include "ashrae/ashrae2017.h"
#include "batch/humidity_row.h"
#include "batch/row_input.h"
#include "batch/state_fields.h"
#include "common/text_chars.h"
#include "common/text_to_number.h"

namespace aerimon::cli {
namespace {

// Turns an EPW weather file into rows of the CSV batch. The header lines come first, on one
// thread: each must begin with its expected name, and the first also yields the place's name and a
// standard pressure for its elevation. Records then only read that location, so several threads
// may process them at once. Each record is split, its values are sorted into present, missing or
// not numeric, and it ends as a computed state or as a row with a note saying why there is none.
// Pressures stay text while pascals become kilopascals, so no digits are lost.
constexpr std::string_view kHeaderNames[kEpwHeaderLines] = {
    "LOCATION",         "DESIGN CONDITIONS",         "TYPICAL/EXTREME PERIODS",
    "GROUND TEMPERATURES", "HOLIDAYS/DAYLIGHT SAVINGS", "COMMENTS 1",
    "COMMENTS 2",       "DATA PERIODS"};

// The fields of a record the tool reads, counted from 0.
enum Field : std::size_t {
  kYear = 0,
  // The date loop in Process runs from the year to this index, so the fields between them must
  // stay adjacent.
  kMinute = 4,
  kDryBulb = 6,
  kDewPoint = 7,
  kRelativeHumidity = 8,
  // The highest index Process reads; kEpwFieldsRead must be greater, since that count is all that
  // is checked before indexing.
  kStationPressure = 9,
};

// The LOCATION line: LOCATION,city,region,country,source,WMO,latitude,
// longitude,time zone,elevation.
constexpr std::size_t kLocationFields = 10;

// The first `most` fields of a line (all of them for none).
void Split(std::string_view line, std::vector<std::string_view>& fields,
           std::size_t most = std::string_view::npos) {
  // Even an empty line gives one empty field, so fields[0] exists after a call with the default
  // limit. The fields are views into the line and last only as long as its text.
  fields.clear();
  while (fields.size() < most) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return;
    line.remove_prefix(comma + 1);
  }
}

// Folds only ASCII letters, whatever the locale; other bytes must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A field of a record: its text where it holds a value, none where it is
// missing.
struct Value {
  std::string_view text;  // trimmed
  // Meaningful only when the state is kPresent: it stays 0 for empty or non-numeric text and holds
  // the missing code or more for a coded gap.
  double number = 0;
  enum class State { kPresent, kMissing, kNotANumber } state = State::kMissing;
};

// Any number at or above the missing code counts as missing: with 99.9, a field of 99.8 is
// present, while 99.9 and 120 are not. Empty text keeps the default state, kMissing; infinities
// and NaN count as not a number.
Value Read(std::string_view field, double missingCode) {
  Value value;
  value.text = TrimBlanks(field);
  if (value.text.empty()) return value;
  const std::optional<double> number = TextToNumber(value.text);
  if (!number || !std::isfinite(*number)) {
    value.state = Value::State::kNotANumber;
    return value;
  }
  value.number = *number;
  value.state = *number >= missingCode ? Value::State::kMissing : Value::State::kPresent;
  return value;
}

// Why a value is missing, for the note.
std::string Missing(std::string_view name, const Value& value) {
  if (value.state == Value::State::kNotANumber) {
    return std::string(name) + " " + QuoteForMessage(value.text) + " is not a number";
  }
  return std::string(name) + " missing";
}

}  // namespace

// Moves the decimal point three places in the text itself, so that no digit is rounded: 101325
// gives 101.325, and 101325.5 gives 101.3255. A plus sign is dropped, a minus sign kept.
std::string PascalsToKilopascalsText(std::string_view pascals) {
  std::string_view text = TrimBlanks(pascals);
  std::string result;
  if (text.starts_with('+') || text.starts_with('-')) {
    if (text.front() == '-') result = "-";
    text.remove_prefix(1);
  }
  const std::size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    // An exponent is made three smaller.
    const std::optional<double> exponent = TextToNumber(text.substr(e + 1));
    // The bound keeps the conversion to an integer within range. As an example, 1.01325e5 becomes
    // 1.01325e2.
    const long long written = exponent && std::fabs(*exponent) < 1e9
                                  ? static_cast<long long>(*exponent)
                                  : 0;
    return result.append(text.substr(0, e)).append("e").append(std::to_string(written - 3));
  }
  const std::size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Padding to four digits leaves at least one before the point: 95 becomes 0095, then 0.095.
  if (whole.size() < 4) whole.insert(0, 4 - whole.size(), '0');
  const std::size_t cut = whole.size() - 3;
  return result.append(whole, 0, cut).append(".").append(whole, cut).append(fraction);
}

// The number counts from 1 and must not exceed kEpwHeaderLines, as it indexes the names. A
// returned text refuses the whole input; none accepts the line.
std::optional<std::string> EpwForm::ReadHeaderLine(std::size_t number, std::string_view line) {
  std::vector<std::string_view> fields;
  Split(line, fields);
  const std::string_view name = kHeaderNames[number - 1];
  if (!SameIgnoringCase(TrimBlanks(fields[0]), name)) {
    return "not an EPW weather file: its header line " + std::to_string(number) +
           " begins with " + QuoteForMessage(TrimBlanks(fields[0])) + ", not " + std::string(name);
  }
  if (number != 1) return std::nullopt;
  if (fields.size() < kLocationFields) {
    return "not an EPW weather file: its LOCATION line has " + std::to_string(fields.size()) +
           " fields, not " + std::to_string(kLocationFields);
  }
  const std::string_view elevation = TrimBlanks(fields[kLocationFields - 1]);
  const std::optional<double> metres = TextToNumber(elevation);
  if (!metres || !std::isfinite(*metres)) {
    return "not an EPW weather file: the elevation of its LOCATION line, " +
           QuoteForMessage(elevation) + ", is not a number";
  }
  location_.elevation = *metres;
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::string_view part = TrimBlanks(fields[i]);
    if (part.empty() || part == "-") continue;
    if (!location_.name.empty()) location_.name += ", ";
    // Printable characters only: the name goes into a chart's title.
    for (char c : part) {
      // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
      // otherwise be negative and be dropped.
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) location_.name += c;
    }
  }
  // Rounded to whole pascals and sent through the same text conversion as a record's pressure.
  // Where the elevation gives no pressure, the text stays empty, and Process notes that for
  // records lacking their own.
  if (const std::optional<double> kilopascals = ashrae2017::StandardAtmospherePressure(*metres)) {
    location_.pressureText = PascalsToKilopascalsText(
        std::to_string(static_cast<long long>(std::llround(*kilopascals * 1000))));
    location_.pressure = TextToNumber(location_.pressureText);
  }
  return std::nullopt;
}

std::string EpwForm::LeadingColumns() const {
  return "year,month,day,hour,minute,dew_given,rh_given,";
}

// Runs on several threads at once, so the reused buffers are thread_local and location_ is only
// read. The leading fields go to the row first, then a state or its absence, then zones, then the
// note that ends it.
void EpwForm::Process(std::string_view line, RowBuilder& row) const {
  // Only the fields read are split off; the rest of the record is not looked at.
  thread_local std::vector<std::string_view> fields;
  Split(line, fields, kEpwFieldsRead);
  if (fields.size() < kEpwFieldsRead) {
    row.Stop("not an EPW record: " + std::to_string(fields.size()) + " fields, fewer than the " +
             std::to_string(kEpwFieldsRead) + " from the year to the station pressure");
    return;
  }
  // The date as written: quoted only where a field holds a quote or a lone
  // carriage return (a comma or a line feed cannot be in it).
  thread_local std::string date;
  date.clear();
  for (std::size_t i = kYear; i <= kMinute; ++i) {
    if (i != kYear) date += ',';
    const std::string_view field = fields[i];
    if (field.find_first_of("\"\r") == std::string_view::npos) {
      date.append(field);
    } else {
      AppendCsvField(date, field);
    }
  }
  row.Leading(date);
  const Value dry = Read(fields[kDryBulb], 99.9);
  const Value dew = Read(fields[kDewPoint], 99.9);
  const Value rh = Read(fields[kRelativeHumidity], 999);
  const Value pressure = Read(fields[kStationPressure], 999999);
  // A missing value still gives an empty field, which keeps the row in step with LeadingColumns.
  row.Leading(dew.state == Value::State::kPresent ? dew.text : std::string_view());
  row.Leading(rh.state == Value::State::kPresent ? rh.text : std::string_view());

  // The dew point wins when both are present; relative humidity serves when the dew point is
  // missing or not a number.
  const bool byDewPoint = dew.state == Value::State::kPresent;
  const Value& humidity = byDewPoint ? dew : rh;
  const HumidityKind kind = byDewPoint ? HumidityKind::kDewPoint : HumidityKind::kRelativeHumidity;
  std::string pressureText;
  if (pressure.state == Value::State::kPresent) {
    pressureText = PascalsToKilopascalsText(pressure.text);
  } else {
    pressureText = location_.pressureText;
  }

  std::string note;
  if (dry.state != Value::State::kPresent) {
    note = Missing("dry bulb", dry);
  } else if (humidity.state != Value::State::kPresent) {
    // Text that is not a number is named ahead of a plain gap, the dew point before the relative
    // humidity.
    note = dew.state == Value::State::kNotANumber ? Missing("dew point", dew)
           : rh.state == Value::State::kNotANumber ? Missing("relative humidity", rh)
                                                   : "dew point and relative humidity missing";
  } else if (pressureText.empty()) {
    note = "station pressure missing, and the elevation gives none";
  }
  std::optional<double> kilopascals;
  if (!pressureText.empty()) kilopascals = TextToNumber(pressureText);
  if (note.empty()) {
    // The second field stays empty because the humidity is passed beside the typed state with its
    // kind.
    const TypedState typed{dry.text, {}, pressureText, "0"};
    StateReading reading = ReadStateWithHumidity(typed, kind, humidity.text);
    if (reading.error) {
      note = std::move(*reading.error);
      // All values were there but gave no state, which is counted apart from the missing values
      // below.
      row.NoState(RecordKind::kOutsideRange);
    } else {
      row.State(reading.inputs, display::ComputeState(reading.inputs));
    }
  } else {
    row.NoState(RecordKind::kMissing);
  }
  if (row.wantsZones()) {
    // Zones get whatever values are present, even when the record has no state; the pressure may
    // be the location's.
    ZoneInputs given{std::nullopt, kind, std::nullopt, kilopascals};
    if (dry.state == Value::State::kPresent) given.dry = dry.number;
    if (humidity.state == Value::State::kPresent) given.humidity = humidity.number;
    row.Zones(given);
  }
  if (note.empty()) {
    row.End(std::string_view());
  } else {
    std::string noteField;
    // A note can hold commas or quoted input, so it is written as a CSV field to remain one
    // column.
    AppendCsvField(noteField, note);
    row.End(noteField);
  }
}

}  // namespace aerimon::cli
