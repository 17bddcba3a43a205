// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's CSV run for the page's worker: the same reader, rules and
// writer as aerimon-calc --csv, on one thread, with the worker's script as
// the input file and the two output files.
#include <emscripten/emscripten.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <vector>

#include "cli/csv_stream.h"

// Supplied by the worker's script (Module.readInput and the writers): the
// next bytes of the chosen file into `buffer` (0 at its end), and the bytes
// of the results and of the refusals as they are written.
EM_JS(int, aerimon_read_input, (char* buffer, int capacity),
      { return Module.readInput(buffer, capacity); });
EM_JS(void, aerimon_write_output, (const char* data, int length),
      { Module.writeOutput(data, length); });
EM_JS(void, aerimon_write_errors, (const char* data, int length),
      { Module.writeErrors(data, length); });

namespace aerimon::web {
namespace {

// Each crossing into the script costs far more than a byte's work, so the
// file and the results move in slices of a mebibyte.
constexpr int kSliceBytes = 1 << 20;

class InputBuffer final : public std::streambuf {
 protected:
  int_type underflow() override {
    char* const data = buffer_.data();
    const int n = aerimon_read_input(data, kSliceBytes);
    if (n <= 0) return traits_type::eof();
    setg(data, data, data + n);
    return traits_type::to_int_type(data[0]);
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(kSliceBytes);
};

class OutputBuffer final : public std::streambuf {
 public:
  using Writer = void (*)(const char*, int);
  explicit OutputBuffer(Writer writer) : writer_(writer) { Reset(); }
  ~OutputBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    if (pptr() > pbase()) writer_(pbase(), static_cast<int>(pptr() - pbase()));
    Reset();
    return 0;
  }

 private:
  void Reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  Writer writer_;
  std::vector<char> buffer_ = std::vector<char>(kSliceBytes);
};

}  // namespace
}  // namespace aerimon::web

extern "C" {

// Runs the whole file; gives the batch tool's exit status (0: every row
// written, 1: rows refused).
EMSCRIPTEN_KEEPALIVE int aerimon_csv_run() {
  aerimon::web::InputBuffer inBuffer;
  aerimon::web::OutputBuffer outBuffer(aerimon_write_output);
  aerimon::web::OutputBuffer errorBuffer(aerimon_write_errors);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer);
  std::ostream errors(&errorBuffer);
  const int status = aerimon::cli::RunCsv(in, out, errors);
  out.flush();
  errors.flush();
  return status;
}

}  // extern "C"
