// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CSV whose first line names its columns, in any order: `dry` and one
// humidity column (`wet`, `rh` in percent or `dew` in deg C), optionally
// `pressure` (kPa) and `velocity` (m/s). Names are compared without case
// and without the blanks around them. Every other column (a timestamp, a
// sensor id) is carried through to the output row as it stands, before the
// computed columns and in its input order, so that each row keeps its
// identity.
//
// Fields may be quoted as spreadsheets write them ("a, b", with "" for a
// quote inside); a quoted field ends on its own line. A carried field is
// written exactly as it was read, quotes and all; a quoted value of a named
// column is read without its quotes.
//
// A row given by `rh` or `dew` gets its wet bulb by the calculator's own
// formulas (batch/wet_bulb_from_humidity.h) and then is computed as a
// dry,wet row; it also gets a column `rh_given` or `dew_given`, the value as
// it was read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/row_form.h"
#include "batch/zones.h"

namespace aerimon::cli {

// Splits a line at the commas outside quotes into its fields as they stand.
// False, with the reason in *error, where a quote opened is not closed on
// the line or is followed by anything but blanks before the next comma.
bool SplitCsvFields(std::string_view line, std::vector<std::string_view>& fields,
                    std::string* error);

// A field's text: without the quotes around it and with "" read as ", then
// without the blanks around it.
std::string FieldText(std::string_view field);
// The same as a view: of `field` itself where it is not quoted, else of
// `held`, which then holds the text.
std::string_view AssignFieldText(std::string_view field, std::string& held);

// Where each named column stands in a row.
struct ColumnLayout {
  std::size_t fieldCount = 0;
  std::size_t dry = 0;
  HumidityKind humidityKind = HumidityKind::kWetBulb;
  std::size_t humidity = 0;
  std::optional<std::size_t> pressure, velocity;
  std::vector<std::size_t> carried;  // in input order
  std::string carriedNames;          // "time,sensor," as written, or empty
};

struct ColumnNames {
  enum class Kind { kNone, kNamed, kWrong };
  Kind kind = Kind::kNone;  // kNone: the line names no column the tool knows
  ColumnLayout layout;      // kNamed
  std::string problem;      // kWrong: which column is wrong
};

// Reads a first line as column names.
ColumnNames ReadColumnNames(std::string_view line);

// The rows of a CSV with named columns.
class NamedColumnsForm final : public RowForm {
 public:
  explicit NamedColumnsForm(ColumnLayout layout) : layout_(std::move(layout)) {}

  std::string LeadingColumns() const override;
  void Process(std::string_view line, RowBuilder& row) const override;
  // Several rows at a time: the wet bulbs of rows given by rh or dew are
  // searched side by side.
  std::size_t LinesTogether() const override;
  void ProcessLines(std::span<const Line> lines, RowBuilder& row) const override;

 private:
  // A row without quotes whose values are all plain (batch/row_input.h's
  // ReadPlainRow) and that asks for the computed columns only: read and
  // written straight from its numbers. False for any other row, which the
  // general route then reads, giving the same row or the reason it is
  // refused.
  bool ProcessPlain(std::string_view line, RowBuilder& row) const;

  // Such a row as read: where its fields end, its values, and its humidity's
  // text. The wet bulb is read already where the row gives one; a relative
  // humidity or dew point is still to be derived.
  static constexpr std::size_t kMostPlainFields = 16;
  struct PlainFields {
    std::uint32_t ends[kMostPlainFields];
    PlainRow row;
    std::string_view humidity;
  };
  bool ReadPlain(std::string_view line, PlainFields& fields) const;
  // The row of PlainFields whose wet bulb is known.
  void WritePlain(std::string_view line, const PlainFields& fields, RowBuilder& row) const;
  // Any row, read with its quotes: the row, or why it is refused.
  void ProcessGeneral(std::string_view line, RowBuilder& row) const;

  ColumnLayout layout_;
};

// The column of a given humidity: "rh_given" or "dew_given" ("" for a wet
// bulb, which is the computed wet_c).
std::string_view GivenColumn(HumidityKind kind);

}  // namespace aerimon::cli
