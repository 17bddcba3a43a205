// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/named_columns.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "batch/humidity_row.h"
#include "batch/row_input.h"
#include "batch/wet_bulb_from_humidity.h"
#include "common/text_chars.h"
#include "common/text_to_number.h"
#include "psychro/bars.h"
#include "psychro/psychrometrics.h"

namespace aerimon::cli {
namespace {

// The values run from 0 without gaps and index the array `at` in ReadColumnNames, which has one
// slot for each entry of kKnown. A new column therefore needs both a value here and exactly one
// entry there.
enum class Known { kDry, kWet, kRelativeHumidity, kDewPoint, kPressure, kVelocity };

struct KnownName {
  std::string_view name;
  Known column;
};
// The names must be in lower case: KnownColumn folds only the header's text before it compares.
constexpr KnownName kKnown[] = {
    {"dry", Known::kDry},       {"wet", Known::kWet},           {"rh", Known::kRelativeHumidity},
    {"dew", Known::kDewPoint},  {"pressure", Known::kPressure}, {"velocity", Known::kVelocity},
};

// Goes through FieldText first, so a quoted name such as " Dry " in quotes matches as well as a
// bare one. None means a column to carry through, not an error.
std::optional<Known> KnownColumn(std::string_view field) {
  const std::string text = FieldText(field);
  for (const KnownName& known : kKnown) {
    // Equal lengths keep a longer name such as "dryer" from matching "dry", and keep the index
    // below within both texts.
    if (text.size() != known.name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      // Only A to Z are folded, so the result does not depend on the locale; any other byte has to
      // match exactly.
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a')
                                                      : text[i];
      same = c == known.name[i];
    }
    if (same) return known.column;
  }
  return std::nullopt;
}

std::string_view NameOf(Known column) {
  for (const KnownName& known : kKnown) {
    if (known.column == column) return known.name;
  }
  return {};
}

// The first eight bytes of a text (fewer where it is shorter, the rest 0),
// the first byte the lowest.
std::uint64_t EightBytes(std::string_view text) {
  std::uint64_t word = 0;
  // The direct copy needs eight readable bytes and a little-endian machine, where the first byte
  // lands lowest. A shorter tail, or another byte order, is put together below to the same layout.
  if (text.size() >= 8 && std::endian::native == std::endian::little) {
    std::memcpy(&word, text.data(), 8);
    return word;
  }
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return word;
}

// The top bit of each byte of `word` that is `byte` (and of no other).
std::uint64_t BytesEqual(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  // A byte equal to the one sought becomes 0 in x, and every other byte becomes nonzero.
  const std::uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(byte));
  // Adding 0x7f to a byte's low seven bits sets its top bit unless they are all 0; the sum is at
  // most 0xfe, so nothing carries into the next byte. Or-ing in x covers a byte whose only set bit
  // is the top one. After the inversion a top bit is left just where x had a zero byte.
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

}  // namespace

// The fields are views into `line`, blanks and quotes included, and last only as long as its text.
// An empty line gives one empty field, and "a," gives two, the second empty. After a failure
// `fields` holds those split before the bad one.
bool SplitCsvFields(std::string_view line, std::vector<std::string_view>& fields,
                    std::string* error) {
  fields.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t at = start;
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::size_t end;
    if (at < line.size() && line[at] == '"') {
      // A quoted field: to the quote that is not doubled, then blanks only.
      std::size_t close = at + 1;
      while (true) {
        close = line.find('"', close);
        if (close == std::string_view::npos) {
          *error = "a quoted field is not closed on its line";
          return false;
        }
        // Two quotes together stand for one inside the field, so the search goes on after both. If
        // the line ends there, the next find gives npos and the field counts as not closed.
        if (close + 1 < line.size() && line[close + 1] == '"') {
          close += 2;
          continue;
        }
        break;
      }
      end = close + 1;
      while (end < line.size() && IsBlank(line[end])) ++end;
      if (end < line.size() && line[end] != ',') {
        *error = "a quoted field is followed by more than blanks before its comma";
        return false;
      }
    } else {
      // A field that does not begin with a quote runs to the next comma; a quote further on in it
      // is ordinary text here.
      end = line.find(',', start);
      if (end == std::string_view::npos) end = line.size();
    }
    fields.push_back(line.substr(start, end - start));
    // Tested before `start` moves on, so that a comma at the very end still leads to one more pass
    // and its empty last field.
    if (end == line.size()) return true;
    start = end + 1;
  }
}

std::string FieldText(std::string_view field) {
  std::string held;
  // The view may point into `held`, which ends with this call, hence the copy.
  return std::string(AssignFieldText(field, held));
}

std::string_view AssignFieldText(std::string_view field, std::string& held) {
  field = TrimBlanks(field);
  // The size test keeps a lone quote from being taken as both the opening and the closing one; it
  // is returned as it stands.
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return field;
  std::string& text = held;
  text.clear();
  // Runs between the outer quotes. The field "a""b" with its quotes gives a"b: the first inner
  // quote is kept and the index steps over the second.
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    text += field[i];
    if (field[i] == '"') ++i;  // the second of a doubled quote
  }
  return TrimBlanks(text);
}

ColumnNames ReadColumnNames(std::string_view line) {
  ColumnNames names;
  std::vector<std::string_view> fields;
  std::string error;
  if (!SplitCsvFields(line, fields, &error)) return names;  // names nothing: a row
  // Where each known column was found, by its Known value; an empty slot is a column the header
  // does not name.
  std::optional<std::size_t> at[std::size(kKnown)];
  ColumnLayout& layout = names.layout;
  layout.fieldCount = fields.size();
  std::optional<Known> humidity;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<Known> known = KnownColumn(fields[i]);
    if (!known) {
      layout.carried.push_back(i);
      // The name is kept as written, quotes and blanks too, each with its comma, so that
      // LeadingColumns can put it straight before the next name.
      layout.carriedNames.append(fields[i]) += ',';
      continue;
    }
    // One known name is enough to make the line a header; from here on whatever is wrong with it
    // is a problem to report, not a reason to read the line as a row.
    names.kind = ColumnNames::Kind::kNamed;
    std::optional<std::size_t>& slot = at[static_cast<std::size_t>(*known)];
    if (slot) {
      names.kind = ColumnNames::Kind::kWrong;
      names.problem = "the header names the column " + std::string(NameOf(*known)) + " twice";
      return names;
    }
    slot = i;
    if (*known == Known::kWet || *known == Known::kRelativeHumidity ||
        *known == Known::kDewPoint) {
      // A repeated name has already been caught by its slot, so this finds two different ones,
      // such as wet and rh.
      if (humidity) {
        names.kind = ColumnNames::Kind::kWrong;
        names.problem = "the header names two humidity columns, " +
                        std::string(NameOf(*humidity)) + " and " + std::string(NameOf(*known)) +
                        ": give one of wet, rh or dew";
        return names;
      }
      humidity = known;
    }
  }
  // Must come before the checks for missing columns, or a first line of plain data would be
  // reported as a header without a dry column.
  if (names.kind == ColumnNames::Kind::kNone) return names;
  if (!at[static_cast<std::size_t>(Known::kDry)]) {
    names.kind = ColumnNames::Kind::kWrong;
    names.problem = "the header names no dry column (the dry bulb, deg C)";
    return names;
  }
  if (!humidity) {
    names.kind = ColumnNames::Kind::kWrong;
    names.problem = "the header names no humidity column: give one of wet, rh or dew";
    return names;
  }
  // Both slots are known to be filled by the two checks above.
  layout.dry = *at[static_cast<std::size_t>(Known::kDry)];
  layout.humidity = *at[static_cast<std::size_t>(*humidity)];
  layout.humidityKind = *humidity == Known::kWet                ? HumidityKind::kWetBulb
                        : *humidity == Known::kRelativeHumidity ? HumidityKind::kRelativeHumidity
                                                                : HumidityKind::kDewPoint;
  layout.pressure = at[static_cast<std::size_t>(Known::kPressure)];
  layout.velocity = at[static_cast<std::size_t>(Known::kVelocity)];
  return names;
}

std::string_view GivenColumn(HumidityKind kind) {
  switch (kind) {
    case HumidityKind::kWetBulb: return "";
    case HumidityKind::kRelativeHumidity: return "rh_given";
    case HumidityKind::kDewPoint: return "dew_given";
  }
  return "";
}

// The order here, carried columns first and then the given humidity, is the order in which
// WritePlain and ProcessGeneral write the values. All three must change together.
std::string NamedColumnsForm::LeadingColumns() const {
  std::string columns = layout_.carriedNames;
  if (layout_.humidityKind != HumidityKind::kWetBulb) {
    columns.append(GivenColumn(layout_.humidityKind)) += ',';
  }
  return columns;
}

bool NamedColumnsForm::ReadPlain(std::string_view line, PlainFields& fields) const {
  // The fields' ends, found in one pass that also makes sure there is no
  // quote.
  if (layout_.fieldCount > kMostPlainFields) return false;
  std::uint32_t* const ends = fields.ends;
  std::size_t count = 0;
  // Eight bytes at a time, each comma and quote marked by its byte's top
  // bit.
  for (std::size_t at = 0; at < line.size(); at += 8) {
    const std::uint64_t word = EightBytes(line.substr(at));
    // A quote anywhere, even in a carried field, ends the quick reading, since a comma inside
    // quotes would be taken for the end of a field. The zero bytes that pad a short tail match
    // neither mark.
    if (BytesEqual(word, '"') != 0) return false;
    // Takes the commas from the lowest up; the step clears the lowest set bit.
    for (std::uint64_t commas = BytesEqual(word, ','); commas != 0; commas &= commas - 1) {
      // One more comma would make more fields than the header names. Stopping here also keeps
      // `ends` within its array, as fieldCount is at most kMostPlainFields.
      if (count + 1 == layout_.fieldCount) return false;
      // The mark is the top bit of its byte, so dividing by 8 gives the byte's place. In "21.5,50"
      // the comma is byte 4, its mark is bit 39, and 39 / 8 is 4.
      ends[count++] = static_cast<std::uint32_t>(at + std::countr_zero(commas) / 8);
    }
  }
  // The last field has no comma after it and ends with the line.
  ends[count++] = static_cast<std::uint32_t>(line.size());
  if (count != layout_.fieldCount) return false;
  const auto field = [&](std::size_t index) {
    // A field starts one past the comma that ended the one before it.
    const std::size_t start = index == 0 ? 0 : ends[index - 1] + 1;
    return line.substr(start, ends[index] - start);
  };
  PlainRow& plain = fields.row;
  if (!ReadPlainPosition(field(layout_.dry), psychro::kTemperatureBar.maximum,
                         plain.dryPosition)) {
    return false;
  }
  if (layout_.pressure) {
    plain.pressure = EnterPressure(TrimBlanks(field(*layout_.pressure)));
    if (plain.pressure.kind != TypedKind::kNumber) return false;
  } else {
    plain.pressure = StandardPressure();
  }
  // Set for each row because ProcessLines reads line after line into the same PlainFields; without
  // a velocity column this 0 stands.
  plain.velocityPosition = 0;
  if (layout_.velocity && !ReadPlainPosition(field(*layout_.velocity),
                                             psychro::kVelocityBar.maximum,
                                             plain.velocityPosition)) {
    return false;
  }
  fields.humidity = TrimBlanks(field(layout_.humidity));
  // The dry position is passed where the other readings pass their bar's maximum, so the wet bulb
  // is bounded by the row's own dry bulb. For rh and dew wetPosition is left for the caller to
  // fill in.
  return layout_.humidityKind != HumidityKind::kWetBulb ||
         ReadPlainPosition(fields.humidity, plain.dryPosition, plain.wetPosition);
}

void NamedColumnsForm::WritePlain(std::string_view line, const PlainFields& fields,
                                  RowBuilder& row) const {
  const PlainRow& plain = fields.row;
  const psychro::StateResults results = psychro::ComputeResultsAtBars(
      plain.dryPosition, plain.wetPosition, plain.velocityPosition,
      plain.pressure.reading.leading, plain.pressure.reading.whole);
  for (const std::size_t carried : layout_.carried) {
    const std::size_t start = carried == 0 ? 0 : fields.ends[carried - 1] + 1;
    // Cut from the line itself, so that a carried field keeps its blanks.
    row.Leading(line.substr(start, fields.ends[carried] - start));
  }
  row.EndPlainRow(layout_.humidityKind == HumidityKind::kWetBulb
                      ? std::nullopt
                      : std::optional<std::string_view>(fields.humidity),
                  plain, results);
}

bool NamedColumnsForm::ProcessPlain(std::string_view line, RowBuilder& row) const {
  PlainFields fields;
  if (!ReadPlain(line, fields)) return false;
  if (layout_.humidityKind != HumidityKind::kWetBulb) {
    const std::optional<std::int16_t> wet =
        DerivedWetBulb(layout_.humidityKind, fields.humidity, fields.row.dryPosition,
                       fields.row.pressure.reading.leading);
    // Nothing has been written to the row yet, so the general route can still give the whole of it
    // or its refusal.
    if (!wet) return false;
    fields.row.wetPosition = *wet;
  }
  WritePlain(line, fields, row);
  return true;
}

std::size_t NamedColumnsForm::LinesTogether() const { return kMostLinesTogether; }

void NamedColumnsForm::ProcessLines(std::span<const Line> lines, RowBuilder& row) const {
  // The quick route writes computed columns only, and the arrays below hold at most
  // kMostLinesTogether rows.
  if (!row.onlyComputedColumns() || lines.size() > kMostLinesTogether) {
    RowForm::ProcessLines(lines, row);
    return;
  }
  if (layout_.humidityKind == HumidityKind::kWetBulb) {
    PlainFields fields;
    for (const Line& line : lines) {
      row.Begin(line.index);
      if (ReadPlain(line.text, fields)) {
        WritePlain(line.text, fields, row);
      } else {
        ProcessGeneral(line.text, row);
      }
    }
    return;
  }
  // First every plain row's values and given humidity, then their wet bulbs
  // all at once, then the rows in order; a row that is not plain, or whose
  // humidity is not reached, goes the general route, which gives its row or
  // says why it is refused.
  std::array<PlainFields, kMostLinesTogether> fields;
  std::array<bool, kMostLinesTogether> plain;
  // Kept between calls so that its storage is used again; what the last call left must be cleared
  // first.
  thread_local std::vector<WetBulbQuery> queries;
  queries.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    plain[i] = ReadPlain(lines[i].text, fields[i]);
    if (!plain[i]) continue;
    std::optional<GivenHumidity> given;
    if (layout_.humidityKind == HumidityKind::kRelativeHumidity) {
      // Tried first; a text it does not take goes to GivenForDerivation, which can also take a
      // relative humidity not written as a plain decimal.
      given = GivenHumidity::FromShownDecimal(fields[i].humidity);
    }
    if (!given) {
      given = GivenForDerivation(layout_.humidityKind, fields[i].humidity, fields[i].row.dryPosition);
    }
    // From here on plain[i] means that row i has a query, which the last loop relies on to match
    // rows with choices.
    plain[i] = given.has_value();
    if (plain[i]) {
      queries.push_back(
          {fields[i].row.dryPosition, fields[i].row.pressure.reading.leading, *given});
    }
  }
  std::array<WetBulbChoice, kMostLinesTogether> choices;
  WetBulbsForRelativeHumidity(queries, {choices.data(), queries.size()});
  // Counts queries, not rows: if the second of three rows is not plain, the first and third have
  // choices 0 and 1.
  std::size_t query = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    row.Begin(lines[i].index);
    if (plain[i]) {
      // The count moves on even where the outcome is not kFound, or every later row would get its
      // neighbour's wet bulb.
      const WetBulbChoice& choice = choices[query++];
      if (choice.outcome == WetBulbChoice::Outcome::kFound) {
        fields[i].row.wetPosition = choice.wetPosition;
        WritePlain(lines[i].text, fields[i], row);
        continue;
      }
    }
    ProcessGeneral(lines[i].text, row);
  }
}

void NamedColumnsForm::Process(std::string_view line, RowBuilder& row) const {
  // ProcessPlain writes nothing when it returns false, so the general route starts from an
  // untouched row.
  if (row.onlyComputedColumns() && ProcessPlain(line, row)) return;
  ProcessGeneral(line, row);
}

void NamedColumnsForm::ProcessGeneral(std::string_view line, RowBuilder& row) const {
  thread_local std::vector<std::string_view> fields;
  std::string error;
  if (!SplitCsvFields(line, fields, &error)) {
    row.Refuse(std::move(error));
    return;
  }
  // A row that is too short or too long is refused whole; this also makes every index of the
  // layout valid below.
  if (fields.size() != layout_.fieldCount) {
    row.Refuse("expected " + std::to_string(layout_.fieldCount) +
               " fields, as the header names them, found " + std::to_string(fields.size()));
    return;
  }
  // The values, unquoted where they were quoted (held here then).
  thread_local std::string held[4];
  // Each value has its own string in `held`, since the views into them are used until the row is
  // done.
  const std::string_view dry = AssignFieldText(fields[layout_.dry], held[0]);
  const std::string_view humidity = AssignFieldText(fields[layout_.humidity], held[1]);
  // The wet bulb is left empty because ReadStateWithHumidity takes the humidity as its own
  // argument.
  TypedState typed{dry, {}};
  if (layout_.pressure) typed.pressure = AssignFieldText(fields[*layout_.pressure], held[2]);
  if (layout_.velocity) typed.velocity = AssignFieldText(fields[*layout_.velocity], held[3]);
  StateReading reading = ReadStateWithHumidity(typed, layout_.humidityKind, humidity);
  // Checked before anything is written, so a refused row leaves no carried fields behind.
  if (reading.error) {
    row.Refuse(std::move(*reading.error));
    return;
  }
  for (std::size_t i = 0; i < layout_.carried.size(); ++i) {
    row.Leading(fields[layout_.carried[i]]);
  }
  // Written without its quotes, unlike the carried fields.
  if (layout_.humidityKind != HumidityKind::kWetBulb) row.Leading(humidity);
  row.State(reading.inputs, display::ComputeState(reading.inputs));
  if (row.wantsZones()) {
    // The zones get the numbers as typed, not the positions the state was read into.
    row.Zones(ZoneInputs{TextToNumber(dry), layout_.humidityKind, TextToNumber(humidity),
                         TextToNumber(typed.pressure)});
  }
  row.End();
}

}  // namespace aerimon::cli
