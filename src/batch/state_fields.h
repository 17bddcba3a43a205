// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of one computed state as the batch tool writes them: each one the
// window's display without the blank its pattern puts in front, so that a
// spreadsheet reads the numbers. Which values, in which order, under which
// labels and column names is the table of displayed values
// (fields/displayed_texts.h).
#include <array>
#include <string>
#include <string_view>

#include "batch/row_input.h"
#include "display/state_texts.h"
#include "fields/displayed_texts.h"
#include "psychro/psychrometrics.h"

namespace aerimon::cli {

// A display split at its pattern's blank: what stands before the blank (a
// minus sign, or nothing) and what follows it. " 20.0" -> "", "20.0";
// "- 35.23" -> "-", "35.23" (the blank follows the minus there); a text
// without that blank ("< 0", "101.325") is all `rest`.
struct PatternBlankSplit {
  std::string_view sign;
  std::string_view rest;
};
constexpr PatternBlankSplit SplitAtPatternBlank(std::string_view display) {
  if (display.starts_with(' ')) return {{}, display.substr(1)};
  if (display.starts_with("- ")) return {display.substr(0, 1), display.substr(2)};
  return {{}, display};
}

// A display without its pattern's leading blank: " 20.0" -> "20.0",
// "- 35.23" -> "-35.23", " *******" -> "*******"; "< 0" stays whole.
std::string WithoutPatternBlank(std::string_view display);
void AppendWithoutPatternBlank(std::string& out, std::string_view display);

// Appends one CSV field. The texts written are numbers and markers, which
// hold no comma, quote or line end; should one ever do, it is quoted rather
// than allowed to shift the columns.
void AppendCsvField(std::string& out, std::string_view field);

inline constexpr std::array<std::string_view, output::kFieldCount> kCsvColumns = [] {
  std::array<std::string_view, output::kFieldCount> columns{};
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = output::kFields[i].csvColumn;
  return columns;
}();

// The display of every field for one state, as the window shows it once the
// state's inputs are confirmed; views into `inputs` and `texts`.
std::array<std::string_view, output::kFieldCount> StateDisplays(
    const display::StateInputs& inputs, const display::StateTexts& texts);

// The header line, ended by a line feed.
std::string CsvHeader();

// Appends the row of one state, ended by a line feed.
void AppendCsvRow(std::string& out, const display::StateInputs& inputs,
                  const display::StateTexts& texts);

// The same for a plain row and its results, written straight from the
// numbers: the very text AppendCsvRow gives for its inputs and texts.
void AppendCsvRow(std::string& out, const PlainRow& row, const psychro::StateResults& results);
// The same after one field written as it stands, and its comma.
void AppendCsvRowAfter(std::string& out, std::string_view field, const PlainRow& row,
                       const psychro::StateResults& results);

// The window's displays of a state, each without its pattern's blank.
output::DisplayedTexts DisplayedValues(const display::StateInputs& inputs,
                                       const display::StateTexts& texts);

// The thirteen value lines of the printed report, then the dew point, each
// "<label><value><unit>" and ended by a line feed.
std::string ReportText(const display::StateInputs& inputs, const display::StateTexts& texts);

}  // namespace aerimon::cli
