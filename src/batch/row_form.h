// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows in a form other than the tool's positional dry,wet[,pressure[,velocity]]:
// the columns a CSV's first line names, or a weather file's records. A form
// turns each line into its row through a RowBuilder; the batch's blocks,
// threads, order and line numbers are the same for every form.
//
// A row is: the form's leading fields, the computed columns (the window's
// fourteen texts, then the reference columns with --reference, empty where
// the row has no state), a column per zone with --zone, and the form's
// trailing fields.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/row_input.h"
#include "batch/zones.h"
#include "display/state_texts.h"
#include "psychro/psychrometrics.h"

namespace aerimon::cli {

// What a run's rows hold beside the computed columns, for every form.
struct RowSettings {
  bool reference = false;              // the ASHRAE 2017 columns
  const ZoneDecider* zones = nullptr;  // the zones' columns; none: no zones
  const StateSink* sink = nullptr;     // also given each computed state
};

// What the lines of one block gave.
struct BlockRows {
  std::string text;  // the rows, each ended by a line feed
  std::vector<std::pair<std::size_t, std::string>> errors;  // line index, message
  std::vector<StateSink::Point> points;  // what a sink keeps of the states
  ZoneTally zones;
  RecordCounts records{};
  // The line from which the input is not of its form; none of it or after
  // it gave a row.
  std::optional<std::size_t> stopLine;

  void Clear();
};

// Writes one line's row into its block's rows.
class RowBuilder {
 public:
  RowBuilder(const RowSettings& settings, BlockRows& rows)
      : settings_(settings), rows_(rows) {}

  // Called by the block before each line.
  void Begin(std::size_t lineIndex);

  // Fields written as they stand, each after a comma but the row's first.
  void Leading(std::string_view csvFields);
  // The computed columns of a state, which the sink is also given.
  void State(const display::StateInputs& inputs, const display::StateTexts& texts);
  // A plain row's computed columns, written straight from its numbers (the
  // very text State gives for its inputs and texts), after one more leading
  // field where `given` holds one; then the row's end. Only where the row
  // asks for nothing beyond the computed columns (onlyComputedColumns).
  void EndPlainRow(std::optional<std::string_view> given, const PlainRow& row,
                   const psychro::StateResults& results);
  // The computed columns left empty: the row has no state, for the reason
  // given (kOutsideRange or kMissing), which the sink is also told.
  void NoState(RecordKind why);
  // The zones' columns for what the row gives, and their tally.
  void Zones(const ZoneInputs& inputs);
  // Ends the row, with `csvFields` after a comma where given.
  void End(std::optional<std::string_view> csvFields = std::nullopt);
  // The line gives no row: anything begun is dropped, and the message is
  // reported with the line's number (the run ends with status 1).
  void Refuse(std::string message);
  // The input is not of its form from this line on: the rows before it are
  // written, the message is reported with its line number, and no further
  // line is read.
  void Stop(std::string message);

  bool stopped() const { return rows_.stopLine.has_value(); }
  // Whether the run has zones, whose columns Zones writes.
  bool wantsZones() const { return settings_.zones != nullptr; }
  // Whether a row holds the computed columns and the form's fields only: no
  // reference columns, zones or sink.
  bool onlyComputedColumns() const {
    return !settings_.reference && !settings_.zones && !settings_.sink;
  }

 private:
  void Separate();

  const RowSettings& settings_;
  BlockRows& rows_;
  std::size_t line_ = 0;
  std::size_t rowStart_ = 0;
  std::size_t pointsStart_ = 0;
  RecordKind kind_ = RecordKind::kComputed;
  bool begun_ = false;
  bool zonesDecided_ = false;
  std::vector<std::optional<bool>> inside_;
};

class RowForm {
 public:
  virtual ~RowForm() = default;

  // How many lines at the start of the input are the form's header, each
  // handed to ReadHeaderLine (number from 1) before any row is read. A
  // problem there refuses the whole input: nothing is written.
  virtual std::size_t HeaderLines() const { return 0; }
  virtual std::optional<std::string> ReadHeaderLine(std::size_t /*number*/,
                                                    std::string_view /*line*/) {
    return std::nullopt;
  }

  // The output header's columns before and after the computed ones: the
  // leading ones each followed by a comma ("year,month,"), the trailing ones
  // each after one (",note").
  virtual std::string LeadingColumns() const = 0;
  virtual std::string TrailingColumns() const { return {}; }

  // One line that is not blank (its line end removed). May run on several
  // threads at once.
  virtual void Process(std::string_view line, RowBuilder& row) const = 0;

  // A line of a block, and its index there.
  struct Line {
    std::size_t index;
    std::string_view text;
  };
  // The most lines a form takes at a time.
  static constexpr std::size_t kMostLinesTogether = 16;
  // How many lines ProcessLines takes at a time, from 1 to
  // kMostLinesTogether.
  virtual std::size_t LinesTogether() const { return 1; }
  // Consecutive lines that are not blank, in input order: for each, what
  // row.Begin(its index) and Process give, up to the line that stops the
  // input (row.stopped()). A form whose rows are found faster side by side
  // does that here, with the same rows.
  virtual void ProcessLines(std::span<const Line> lines, RowBuilder& row) const {
    for (const Line& line : lines) {
      row.Begin(line.index);
      Process(line.text, row);
      if (row.stopped()) return;
    }
  }
};

}  // namespace aerimon::cli
