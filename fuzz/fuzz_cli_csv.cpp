// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-calc --csv on arbitrary input, in-process:
//   - the output is the header, then rows of 14 fields, each a display of its
//     column without the pattern's blank (or a marker);
//   - only a first line (after blank lines) that is the tool's own header is
//     skipped, and blank lines; every other line gives either a row or one
//     error message naming its line, in input order, never both; a written
//     row stands for the values of its line and lies within the tool's ranges;
//   - a first line that names columns (batch/named_columns.h) gives either
//     one usage message naming it and nothing else, or a header ending in
//     the tool's columns and rows whose last 14 fields are displays;
//   - a line longer than the line limit gives the error that says so, and
//     only such a line does;
//   - error messages hold no control characters but their line ends;
//   - the result does not depend on the block size or the number of jobs;
//   - memory is bounded by the line limit: a line of 250 KiB takes no
//     more heap than one just beyond the limit.
// The line limit is mostly a small one, so that lines beyond it are common,
// and a run of one byte (up to 255 KiB) may be put into the input.
#include <fuzzer/FuzzedDataProvider.h>
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <streambuf>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/named_columns.h"
#include "batch/row_input.h"
#include "batch/state_fields.h"
#include "check.h"
#include "common/number_to_text.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "support/display_shape.h"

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

// The tool's own header: "dry,wet", "dry,wet,pressure" or
// "dry,wet,pressure,velocity", blanks and tabs around each name allowed.
bool IsOwnHeader(std::string_view line) {
  static constexpr std::string_view kNames[] = {"dry", "wet", "pressure", "velocity"};
  const auto fields = Split(line, ',');
  if (fields.size() < 2 || fields.size() > 4) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string_view name = fields[i];
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    if (name != kNames[i]) return false;
  }
  return true;
}

// The window's display of a field: the pattern's blank back in its place.
std::string AsDisplay(std::string_view field) {
  if (field == "< 0") return std::string(field);
  if (field.starts_with('-')) return "- " + std::string(field.substr(1));
  return " " + std::string(field);
}

void CheckRow(std::string_view line, std::string_view row, const std::string& input) {
  // Only built for a report: the input may be a megabyte.
  const auto what = [&] {
    return "line " + Printable(line) + " row " + Printable(row) + " input " + Printable(input);
  };
  const auto fields = Split(row, ',');
  FUZZ_CHECK(fields.size() == 14, what());
  for (std::size_t i = 0; i < 14; ++i) {
    const Column& column = kColumns[i];
    if (column.pattern.empty()) {
      const std::string text(fields[i]);
      FUZZ_CHECK(aerimon::NumberToText(ValText(text)) == text, what());
      continue;
    }
    FUZZ_CHECK(IsDisplayOf(AsDisplay(fields[i]), column.pattern, column.belowZeroAllowed),
               what() + " column " + std::to_string(i));
  }
  // The row is the state of its line, in the tool's ranges.
  const auto typed = Split(line, ',');
  const double dry = ValText(fields[0]), wet = ValText(fields[3]), velocity = ValText(fields[12]);
  FUZZ_CHECK(dry >= 0 && dry <= 60 && wet >= 0 && wet <= dry && velocity >= 0 && velocity <= 40, what());
  FUZZ_CHECK(std::fabs(dry - ValText(typed[0])) <= 0.0501, what());
  FUZZ_CHECK(std::fabs(wet - ValText(typed[1])) <= 0.0501, what());
  const std::string pressure = typed.size() > 2 ? aerimon::NumberToText(ValText(typed[2])) : "101.325";
  FUZZ_CHECK(fields[11] == pressure, what());
  if (typed.size() > 3) FUZZ_CHECK(std::fabs(velocity - ValText(typed[3])) <= 0.0501, what());
  else FUZZ_CHECK(velocity == 0, what());
}

// The 14 fields of a row, each the display of its column.
void CheckFigures(const std::vector<std::string_view>& fields, std::string_view row) {
  for (std::size_t i = 0; i < 14; ++i) {
    const Column& column = kColumns[i];
    if (column.pattern.empty()) continue;
    FUZZ_CHECK(IsDisplayOf(AsDisplay(fields[i]), column.pattern, column.belowZeroAllowed),
               "row " + Printable(row) + " column " + std::to_string(i));
  }
}

struct Run {
  int status;
  std::string out, errors;
};

Run RunTool(const std::string& input, unsigned jobs, std::size_t blockBytes, std::size_t maxLine) {
  std::istringstream in(input);
  std::ostringstream out, errors;
  const int status = aerimon::cli::RunCsv(in, out, errors, {jobs, blockBytes, maxLine});
  return {status, out.str(), errors.str()};
}

// Heap in use by this thread, counted by the sanitizer's allocation hooks
// while `measuring` is set.
thread_local bool measuring = false;
thread_local std::int64_t heapInUse = 0;
thread_local std::int64_t heapPeak = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (!measuring) return;
  heapInUse += static_cast<std::int64_t>(size);
  heapPeak = std::max(heapPeak, heapInUse);
}

void OnFree(const volatile void* p) {
  if (!measuring || !__sanitizer_get_ownership(p)) return;
  heapInUse -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(p));
}

// Takes any output and keeps none of it.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The most heap a run on one thread takes above what it started with (the
// input's copy is made before), its output and messages thrown away.
std::int64_t PeakHeap(const std::string& input, std::size_t blockBytes, std::size_t maxLine) {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  FUZZ_CHECK(installed, std::string("no allocation hooks"));
  std::istringstream in(input);
  Discard sink;
  std::ostream out(&sink), errors(&sink);
  heapInUse = heapPeak = 0;
  measuring = true;
  aerimon::cli::RunCsv(in, out, errors, {1, blockBytes, maxLine});
  measuring = false;
  return heapPeak;
}

}  // namespace

// Each line the one-pass reader of plain rows takes gives the state and the
// very row that the general reading and the state's texts give.
static void CheckPlainRows(std::string_view input) {
  namespace cli = aerimon::cli;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    cli::PlainRow plain;
    if (line.size() > 200 || !cli::ReadPlainRow(line, plain)) continue;
    std::string error;
    const std::optional<cli::TypedState> typed = cli::SplitRow(line, &error);
    FUZZ_CHECK(typed.has_value(), "plain row the general reading splits wrongly: " + Printable(line));
    const cli::StateReading reading = cli::ReadState(*typed);
    FUZZ_CHECK(!reading.error, "plain row the general reading refuses: " + Printable(line));
    std::string general, direct;
    cli::AppendCsvRow(general, reading.inputs, aerimon::display::ComputeState(reading.inputs));
    cli::AppendCsvRow(direct, plain,
                      aerimon::psychro::ComputeResultsAtBars(
                          plain.dryPosition, plain.wetPosition, plain.velocityPosition,
                          plain.pressure.reading.leading, plain.pressure.reading.whole));
    FUZZ_CHECK(direct == general, "plain row " + Printable(line) + " written " + Printable(direct) +
                                      ", generally " + Printable(general));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  const unsigned jobs = fdp.ConsumeIntegralInRange(1, 3);
  const std::size_t blockBytes = fdp.ConsumeIntegralInRange<std::size_t>(1, 96);
  const std::size_t limitChoice = fdp.ConsumeIntegralInRange<std::size_t>(0, 160);
  const std::size_t maxLine = limitChoice == 0 ? aerimon::cli::kMaxLineBytes : limitChoice;
  // The run of one byte: none, up to 255 bytes, or up to a quarter megabyte.
  const unsigned fillerKind = fdp.ConsumeIntegralInRange(0u, 2u);
  const std::size_t fillerCount = fdp.ConsumeIntegral<std::uint8_t>();
  char fillerByte = fdp.ConsumeIntegral<char>();
  if (fillerByte == '\n') fillerByte = '7';  // one long line, not a million short ones
  const std::size_t fillerAt = fdp.ConsumeIntegral<std::uint16_t>();
  std::string input = fdp.ConsumeRemainingBytesAsString();
  const std::size_t fillerBytes = fillerKind == 0 ? 0 : fillerKind == 1 ? fillerCount : fillerCount * 1024;
  const std::size_t fillerPosition = fillerAt % (input.size() + 1);
  input.insert(fillerPosition, fillerBytes, fillerByte);

  const Run run = RunTool(input, 1, 64 * 1024, maxLine);
  // Small blocks and worker threads give the very same result.
  const Run other = RunTool(input, jobs, blockBytes, maxLine);
  FUZZ_CHECK(other.status == run.status && other.out == run.out && other.errors == run.errors,
             "jobs " + std::to_string(jobs) + " block " + std::to_string(blockBytes) + ": " +
                 Printable(other.out) + " / " + Printable(other.errors));
  CheckPlainRows(input);
  const std::string header = aerimon::cli::CsvHeader();
  // The first line that is not blank, and whether it names columns.
  std::string_view firstBody = input;
  if (firstBody.starts_with("\xEF\xBB\xBF")) firstBody.remove_prefix(3);
  std::size_t firstIndex = 0;
  std::optional<std::string_view> first;
  for (std::string_view line : Lines(firstBody)) {
    ++firstIndex;
    if (line.size() > maxLine) break;
    if (IsBlank(line)) continue;
    if (!IsOwnHeader(line)) first = line;
    break;
  }
  const aerimon::cli::ColumnNames names =
      first ? aerimon::cli::ReadColumnNames(*first) : aerimon::cli::ColumnNames{};
  if (names.kind == aerimon::cli::ColumnNames::Kind::kWrong) {
    FUZZ_CHECK(run.status == 2 && run.out.empty() &&
                   run.errors == "aerimon-calc: line " + std::to_string(firstIndex) + ": " +
                                     names.problem + "\n",
               Printable(run.errors));
    return 0;
  }
  if (names.kind == aerimon::cli::ColumnNames::Kind::kNamed) {
    const std::vector<std::string_view> out = Lines(run.out);
    FUZZ_CHECK(!out.empty() && std::string(out[0]).append("\n").ends_with(header), Printable(run.out));
    for (std::size_t i = 1; i < out.size(); ++i) {
      const std::vector<std::string_view> fields = Split(out[i], ',');
      FUZZ_CHECK(fields.size() >= 14, Printable(out[i]));
      CheckFigures({fields.end() - 14, fields.end()}, out[i]);
    }
    for (std::string_view message : Lines(run.errors)) {
      FUZZ_CHECK(message.starts_with("aerimon-calc: line "), Printable(message));
      for (unsigned char c : message) FUZZ_CHECK(c >= 0x20 && c < 0x7f, Printable(message));
    }
    FUZZ_CHECK((run.status == 0) == run.errors.empty(), Printable(run.errors));
    return 0;
  }
  FUZZ_CHECK(run.out.starts_with(header), Printable(run.out));
  const std::vector<std::string_view> rows = Lines(std::string_view(run.out).substr(header.size()));

  // Error messages: "aerimon-calc: line N: ..." with N rising.
  std::map<std::size_t, std::string_view> refused;  // line number: message
  for (std::string_view message : Lines(run.errors)) {
    FUZZ_CHECK(message.starts_with("aerimon-calc: line "), Printable(message));
    for (unsigned char c : message)
      FUZZ_CHECK(c >= 0x20 && c < 0x7f, Printable(message));
    std::size_t digits = 0;
    const std::size_t n = std::stoul(std::string(message.substr(19)), &digits);
    FUZZ_CHECK(message.substr(19 + digits).starts_with(": "), Printable(message));
    FUZZ_CHECK(refused.empty() || n > refused.rbegin()->first, Printable(run.errors));
    refused.emplace(n, message.substr(19 + digits + 2));
  }
  FUZZ_CHECK((run.status == 0) == refused.empty(), Printable(run.errors));

  // Pair the data lines that were not refused with the rows, in order. A
  // UTF-8 byte order mark at the very start (as spreadsheets save CSV) is
  // no part of the first line.
  std::string_view body = input;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const std::vector<std::string_view> lines = Lines(body);
  const std::string tooLong =
      "longer than " + std::to_string(maxLine) + " bytes, the most a line may hold";
  bool headerDecided = false;
  std::size_t row = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto message = refused.find(i + 1);
    const bool isRefused = message != refused.end();
    if (lines[i].size() > maxLine) {
      // Refused whatever it holds, and never the header.
      headerDecided = true;
      FUZZ_CHECK(isRefused && message->second == tooLong,
                 "line " + std::to_string(i + 1) + " of " + std::to_string(lines[i].size()) +
                     " bytes: " + Printable(run.errors.substr(0, 2000)));
      continue;
    }
    FUZZ_CHECK(!isRefused || message->second != tooLong,
               "line " + std::to_string(i + 1) + " within the limit: " + Printable(run.errors));
    if (IsBlank(lines[i])) {
      FUZZ_CHECK(!isRefused, "blank line refused: " + Printable(run.errors));
      continue;
    }
    if (!headerDecided) {
      headerDecided = true;
      if (IsOwnHeader(lines[i])) {
        FUZZ_CHECK(!isRefused, "header refused: " + Printable(run.errors));
        continue;
      }
    }
    if (isRefused) continue;
    FUZZ_CHECK(row < rows.size(), "no row for line " + std::to_string(i + 1) + " of " + Printable(input));
    CheckRow(lines[i], rows[row++], input);
  }
  FUZZ_CHECK(row == rows.size(), "more rows than data lines: " + Printable(run.out));
  FUZZ_CHECK(refused.empty() || refused.rbegin()->first <= lines.size(), Printable(run.errors));

  // A run of bytes far beyond the limit takes no more heap than one that
  // makes its line only just too long.
  const std::size_t justBeyond = maxLine + 2 * blockBytes + 4;
  if (fillerBytes > justBeyond) {
    std::string shorter = input;
    shorter.erase(fillerPosition, fillerBytes - justBeyond);
    const std::int64_t longPeak = PeakHeap(input, blockBytes, maxLine);
    const std::int64_t shortPeak = PeakHeap(shorter, blockBytes, maxLine);
    FUZZ_CHECK(longPeak <= shortPeak,
               "a line of " + std::to_string(fillerBytes) + " bytes took " + std::to_string(longPeak) +
                   " bytes of heap, one of " + std::to_string(justBeyond) + " took " +
                   std::to_string(shortPeak));
  }
  return 0;
}
