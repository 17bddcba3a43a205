// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-calc --epw on arbitrary input, in-process, with two zones:
//   - a header that is not a weather file's gives one message and no output;
//   - otherwise every record (a line after the eight header lines that is
//     not blank) gives one row, in order, until a record is not one, which
//     gives one message naming its line and ends the rows; a line too long
//     gives its message and no row;
//   - each row has the date, the two given humidities, 14 figures that are
//     either all displays or all empty (then with a note), a 0, 1 or empty
//     field per zone, and its note;
//   - the records counted are the rows written;
//   - the result does not depend on the block size or the number of jobs.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/epw.h"
#include "batch/zones.h"
#include "check.h"

namespace {

using aerimon::fuzz::Printable;

struct Run {
  int status;
  std::string out, errors;
  aerimon::cli::CsvTotals totals;
};

Run RunTool(const std::string& input, unsigned jobs, std::size_t blockBytes, std::size_t maxLine) {
  std::string problem;
  static const aerimon::cli::ZoneDecider zones(
      {*aerimon::cli::ParseZone("A1", &problem), *aerimon::cli::ParseZone("dry:rh=..30", &problem)});
  aerimon::cli::EpwForm form;
  aerimon::cli::CsvOptions options{jobs, blockBytes, maxLine};
  options.form = &form;
  options.zones = &zones;
  std::istringstream in(input);
  std::ostringstream out, errors;
  Run run;
  run.status = aerimon::cli::RunCsv(in, out, errors, options, &run.totals);
  run.out = out.str();
  run.errors = errors.str();
  return run;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  const unsigned jobs = fdp.ConsumeIntegralInRange(1, 3);
  const std::size_t blockBytes = fdp.ConsumeIntegralInRange<std::size_t>(1, 96);
  const std::size_t maxLine = fdp.ConsumeBool() ? aerimon::cli::kMaxLineBytes : 200;
  const std::string input = fdp.ConsumeRemainingBytesAsString();

  const Run run = RunTool(input, 1, 4096, maxLine);
  const Run other = RunTool(input, jobs, blockBytes, maxLine);
  FUZZ_CHECK(other.status == run.status && other.out == run.out && other.errors == run.errors,
             "jobs " + std::to_string(jobs) + " block " + std::to_string(blockBytes) + ": " +
                 Printable(other.errors));
  FUZZ_CHECK(run.status == 0 || run.status == 1, std::to_string(run.status));
  for (std::string_view message : Lines(run.errors)) {
    FUZZ_CHECK(message.starts_with("aerimon-calc: line "), Printable(message));
    for (unsigned char c : message) FUZZ_CHECK(c >= 0x20 && c < 0x7f, Printable(message));
  }
  FUZZ_CHECK((run.status == 0) == run.errors.empty(), Printable(run.errors));
  if (run.out.empty()) {
    // Refused at its header: one message.
    FUZZ_CHECK(run.status == 1 && Lines(run.errors).size() == 1, Printable(run.errors));
    return 0;
  }

  const std::vector<std::string_view> rows = Lines(run.out);
  std::size_t records = 0;
  std::string_view body = input;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const std::vector<std::string_view> lines = Lines(body);
  for (std::size_t i = 8; i < lines.size(); ++i) {
    if (lines[i].size() > maxLine) continue;
    if (lines[i].find_first_not_of(" \t") == std::string_view::npos) continue;
    ++records;
  }
  // Every record a row, unless one ended the run.
  const std::uint64_t counted = run.totals.records[0] + run.totals.records[1] + run.totals.records[2];
  FUZZ_CHECK(counted + 1 == rows.size(), std::to_string(counted) + " " + std::to_string(rows.size()));
  FUZZ_CHECK(run.totals.complete ? counted == records : counted < records,
             std::to_string(counted) + " of " + std::to_string(records));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // 5 date fields (each quoted where it needs it), 2 given, 14 figures,
    // 2 zones, the note: the figures lie after the first 7 fields.
    std::string_view row = rows[r];
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const char c = row[i];
      if (c == '"') {
        if (quoted && i + 1 < row.size() && row[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (c == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    fields.push_back(field);
    FUZZ_CHECK(fields.size() == 5 + 2 + 14 + 2 + 1, Printable(row));
    const bool noted = !fields.back().empty();
    for (std::size_t i = 7; i < 21; ++i) FUZZ_CHECK(fields[i].empty() == noted, Printable(row));
    for (std::size_t i = 21; i < 23; ++i) {
      FUZZ_CHECK(fields[i].empty() || fields[i] == "0" || fields[i] == "1", Printable(row));
    }
  }
  return 0;
}
