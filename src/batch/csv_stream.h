// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSV batch: rows "dry,wet[,pressure[,velocity]]" in, one row of the
// window's texts out per row, in input order.
//
// The input is taken in blocks of whole lines; each block is parsed, computed
// and formatted on its own, and the blocks are written in order as they are
// done. Memory therefore stays at a bounded number of blocks, none holding
// more than the line limit and two reads, however long the input or any line
// in it is, and output appears as it goes.
// With more than one job the blocks are computed on worker threads while the
// calling thread reads and a writer thread writes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <istream>
#include <ostream>

#include "batch/byte_streams.h"
#include "batch/zones.h"
#include "display/state_texts.h"

namespace aerimon::cli {

// The longest line a batch takes, not counting its line end: far above any
// real row. A longer line is reported and skipped without being held.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// What a row or a weather file's record gave: a computed state, or none
// because its values lie outside what the calculator computes (or a
// humidity no wet bulb reaches) or a value it needs is missing.
enum class RecordKind : std::uint8_t { kComputed, kOutsideRange, kMissing };
inline constexpr std::size_t kRecordKinds = 3;

using RecordCounts = std::array<std::uint64_t, kRecordKinds>;

// Receives every computed state of a run, in input order. What it keeps of a
// state is worked out where the state is computed (on the jobs' threads),
// and handed to it in input order on the one thread that writes the rows.
class StateSink {
 public:
  struct Point {
    std::int16_t dryPosition;         // tenths of deg C
    double pressure;                  // kPa, as the calculation read it
    std::optional<double> moisture;   // kg/kg; none where none is shown
    std::optional<double> enthalpy;   // kJ/kg, with the moisture
    // A record without a state (a weather file's) is a point of its own kind,
    // with no other field set.
    RecordKind kind = RecordKind::kComputed;
  };
  virtual ~StateSink() = default;
  // Called for many states at once on different threads: may only read.
  virtual Point Summarise(const display::StateInputs& inputs,
                          const display::StateTexts& texts) const = 0;
  virtual void Add(const Point& point) = 0;
  // The whole input was read and every row written.
  virtual void Complete() {}
};

class RowForm;
class ZoneDecider;

struct CsvOptions {
  unsigned jobs = 1;                    // threads computing rows
  std::size_t blockBytes = 4 * 1024;    // input read per block (lines kept whole)
  std::size_t maxLineBytes = kMaxLineBytes;
  StateSink* sink = nullptr;            // also given every computed state
  // Each row also holds the ASHRAE 2017 figures and the differences
  // (cli/reference_fields.h).
  bool reference = false;
  // Rows in a form of their own (a weather file's records, batch/row_form.h);
  // none: the tool's CSV rows, positional or under the names of the columns
  // of their first line (batch/named_columns.h).
  RowForm* form = nullptr;
  // Each row also gets a column per zone: whether what it gives lies inside.
  const ZoneDecider* zones = nullptr;
};

// What a run gave, for the lines written after it.
struct CsvTotals {
  ZoneTally zones;          // each zone's rows inside and decided
  RecordCounts records{};   // the rows or records of each kind
  // The whole input was read (not refused as not of its form, no failed
  // read or write).
  bool complete = false;
};

// Runs the batch. The first line that is not blank may be the tool's own
// header (IsHeaderLine) and is then skipped, or name the columns
// (ReadColumnNames); blank lines are skipped; every other line gives a row
// or, on `errors`, one message naming its line number. With a form, its
// header lines come first. Gives 0 when every row was written, 1 when a row
// was refused, the input was not of its form or reading or writing failed,
// 2 when the first line names columns wrongly (nothing is written then). A
// failed write ends the run at once with one message saying why, except
// for a reader that went away (a closed pipe), which ends it quietly.
// `totals`, where given, gets what the rows gave.
int RunCsv(ByteSource& in, ByteSink& out, ByteSink& errors, const CsvOptions& options = {},
           CsvTotals* totals = nullptr);
// The same on standard streams.
int RunCsv(std::istream& in, std::ostream& out, std::ostream& errors,
           const CsvOptions& options = {}, CsvTotals* totals = nullptr);

// The message for output that could not be written, once, on `errors`:
// `error` is the errno of the failed write (0 when not known). Nothing for
// EPIPE: a reader that stopped reading (`aerimon-calc --csv | head`) is no
// fault of the run.
void ReportOutputFailure(ByteSink& errors, int error);
void ReportOutputFailure(std::ostream& errors, int error);

}  // namespace aerimon::cli
