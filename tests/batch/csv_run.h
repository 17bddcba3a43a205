// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch stream run in memory on a text, for the tests: its status, its
// rows and its messages.
#include <sstream>
#include <string>

#include "batch/csv_stream.h"

namespace aerimon::cli {

struct CsvOutcome {
  int status;
  std::string out, errors;
};

inline CsvOutcome RunCsvOn(const std::string& input, const CsvOptions& options = {}) {
  std::istringstream in(input);
  std::ostringstream out, errors;
  const int status = RunCsv(in, out, errors, options);
  return {status, out.str(), errors.str()};
}

}  // namespace aerimon::cli
