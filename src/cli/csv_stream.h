// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSV batch: rows "dry,wet[,pressure[,velocity]]" in, one row of the
// window's texts out per row, in input order.
//
// The input is taken in blocks of whole lines; each block is parsed, computed
// and formatted on its own, and the blocks are written in order as they are
// done. Memory therefore stays at a bounded number of blocks (plus the
// longest line) however long the input is, and output appears as it goes.
// With more than one job the blocks are computed on worker threads while the
// calling thread reads and a writer thread writes.
#include <cstddef>
#include <istream>
#include <ostream>

namespace aerimon::cli {

struct CsvOptions {
  unsigned jobs = 1;                    // threads computing rows
  std::size_t blockBytes = 4 * 1024;    // input read per block (lines kept whole)
};

// Runs the batch. Error messages, one per bad row and naming its line
// number, go to `errors`. Gives 0 when every row was written, 1 when a row
// was refused or reading or writing failed (a failed write, such as a closed
// pipe, ends the run at once and quietly).
int RunCsv(std::istream& in, std::ostream& out, std::ostream& errors,
           const CsvOptions& options = {});

}  // namespace aerimon::cli
