// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-calc --csv on arbitrary input, in-process:
//   - the output is the header, then rows of 14 fields, each a display of its
//     column without the pattern's blank (or a marker);
//   - every data line (not blank, not the header) gives either a row or one
//     error message naming its line, in input order, never both; a written
//     row stands for the values of its line and lies within the tool's ranges;
//   - error messages hold no control characters but their line ends;
//   - the result does not depend on the block size or the number of jobs.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "cli/csv_stream.h"
#include "cli/state_fields.h"
#include "common/number_to_text.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "display_shape.h"

namespace {

using aerimon::ValText;
using aerimon::fuzz::IsDisplayOf;
using aerimon::fuzz::Printable;

struct Column {
  std::string_view pattern;  // empty: the pressure text
  bool belowZeroAllowed;
};
constexpr Column kColumns[14] = {
    {" ##0.0", false}, {" ##0.0", false}, {" ##0.0", false},  // dry C K F
    {" ##0.0", false}, {" ##0.0", false}, {" ##0.0", false},  // wet C K F
    {" 0.00", true},                                         // rh
    {" 0.00", false},                                        // enthalpy
    {" 0.00", true},                                         // abs_humidity
    {" 0.00000", true},                                      // moisture
    {" 0.00", false},                                        // dew_point
    {"", false},                                             // pressure
    {" 0.0", false},                                         // velocity
    {" 0.00", false},                                        // velocity_pressure
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The input's lines, without their line feed and one carriage return.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  for (auto& line : lines)
    if (line.ends_with('\r')) line.remove_suffix(1);
  return lines;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool StartsWithNumber(std::string_view line) {
  const auto i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  line.remove_prefix(i);
  if (line.starts_with('+') || line.starts_with('-')) line.remove_prefix(1);
  if (line.starts_with('.')) line.remove_prefix(1);
  return !line.empty() && aerimon::fuzz::IsDigit(line.front());
}

// The window's display of a field: the pattern's blank back in its place.
std::string AsDisplay(std::string_view field) {
  if (field == "< 0") return std::string(field);
  if (field.starts_with('-')) return "- " + std::string(field.substr(1));
  return " " + std::string(field);
}

void CheckRow(std::string_view line, std::string_view row, const std::string& input) {
  const std::string what = "line " + Printable(line) + " row " + Printable(row) + " input " + Printable(input);
  const auto fields = Split(row, ',');
  FUZZ_CHECK(fields.size() == 14, what);
  for (std::size_t i = 0; i < 14; ++i) {
    const Column& column = kColumns[i];
    if (column.pattern.empty()) {
      const std::string text(fields[i]);
      FUZZ_CHECK(aerimon::NumberToText(ValText(text)) == text, what);
      continue;
    }
    FUZZ_CHECK(IsDisplayOf(AsDisplay(fields[i]), column.pattern, column.belowZeroAllowed),
               what + " column " + std::to_string(i));
  }
  // The row is the state of its line, in the tool's ranges.
  const auto typed = Split(line, ',');
  const double dry = ValText(fields[0]), wet = ValText(fields[3]), velocity = ValText(fields[12]);
  FUZZ_CHECK(dry >= 0 && dry <= 60 && wet >= 0 && wet <= dry && velocity >= 0 && velocity <= 40, what);
  FUZZ_CHECK(std::fabs(dry - ValText(typed[0])) <= 0.0501, what);
  FUZZ_CHECK(std::fabs(wet - ValText(typed[1])) <= 0.0501, what);
  const std::string pressure = typed.size() > 2 ? aerimon::NumberToText(ValText(typed[2])) : "101.325";
  FUZZ_CHECK(fields[11] == pressure, what);
  if (typed.size() > 3) FUZZ_CHECK(std::fabs(velocity - ValText(typed[3])) <= 0.0501, what);
  else FUZZ_CHECK(velocity == 0, what);
}

struct Run {
  int status;
  std::string out, errors;
};

Run RunTool(const std::string& input, unsigned jobs, std::size_t blockBytes) {
  std::istringstream in(input);
  std::ostringstream out, errors;
  const int status = aerimon::cli::RunCsv(in, out, errors, {jobs, blockBytes});
  return {status, out.str(), errors.str()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  const unsigned jobs = fdp.ConsumeIntegralInRange(1, 3);
  const std::size_t blockBytes = fdp.ConsumeIntegralInRange<std::size_t>(1, 96);
  const std::string input = fdp.ConsumeRemainingBytesAsString();

  const Run run = RunTool(input, 1, 64 * 1024);
  const std::string header = aerimon::cli::CsvHeader();
  FUZZ_CHECK(run.out.starts_with(header), Printable(run.out));
  const std::vector<std::string_view> rows = Lines(std::string_view(run.out).substr(header.size()));

  // Error messages: "aerimon-calc: line N: ..." with N rising.
  std::set<std::size_t> refused;
  for (std::string_view message : Lines(run.errors)) {
    FUZZ_CHECK(message.starts_with("aerimon-calc: line "), Printable(message));
    for (unsigned char c : message)
      FUZZ_CHECK(c >= 0x20 && c < 0x7f, Printable(message));
    const std::size_t n = std::stoul(std::string(message.substr(19)));
    FUZZ_CHECK(refused.empty() || n > *refused.rbegin(), Printable(run.errors));
    refused.insert(n);
  }
  FUZZ_CHECK((run.status == 0) == refused.empty(), Printable(run.errors));

  // Pair the data lines that were not refused with the rows, in order. A
  // UTF-8 byte order mark at the very start (as spreadsheets save CSV) is
  // no part of the first line.
  std::string_view body = input;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const std::vector<std::string_view> lines = Lines(body);
  bool headerDecided = false;
  std::size_t row = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsBlank(lines[i])) {
      FUZZ_CHECK(!refused.contains(i + 1), "blank line refused: " + Printable(run.errors));
      continue;
    }
    if (!headerDecided) {
      headerDecided = true;
      if (!StartsWithNumber(lines[i])) {
        FUZZ_CHECK(!refused.contains(i + 1), "header refused: " + Printable(run.errors));
        continue;
      }
    }
    if (refused.contains(i + 1)) continue;
    FUZZ_CHECK(row < rows.size(), "no row for line " + std::to_string(i + 1) + " of " + Printable(input));
    CheckRow(lines[i], rows[row++], input);
  }
  FUZZ_CHECK(row == rows.size(), "more rows than data lines: " + Printable(run.out));
  FUZZ_CHECK(refused.empty() || *refused.rbegin() <= lines.size(), Printable(run.errors));

  // Small blocks and worker threads give the very same result.
  const Run other = RunTool(input, jobs, blockBytes);
  FUZZ_CHECK(other.status == run.status && other.out == run.out && other.errors == run.errors,
             "jobs " + std::to_string(jobs) + " block " + std::to_string(blockBytes) + ": " +
                 Printable(other.out) + " / " + Printable(other.errors));
  return 0;
}
