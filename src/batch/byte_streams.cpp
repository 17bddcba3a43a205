// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/byte_streams.h"

#include <istream>
#include <limits>
#include <string>
#include <ostream>

namespace aerimon::cli {

// Puts standard streams behind the byte interfaces of a batch run, with the stream's own state
// carrying a failure from one call to the next.
std::size_t StreamSource::Read(char* buffer, std::size_t size) {
  in_.read(buffer, static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in_.gcount());
}

bool StreamSource::SkipPast(char delimiter) {
  // The maximum count means no limit. The delimiter is converted as the stream converts each byte,
  // so one above 0x7F matches too.
  in_.ignore(std::numeric_limits<std::streamsize>::max(), std::char_traits<char>::to_int_type(delimiter));
  return !in_.eof() && !in_.bad();
}

// A short last read sets failbit as well as eofbit, so only badbit tells a read error from the end
// of input.
bool StreamSource::failed() const { return in_.bad(); }

bool StreamSink::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out_);
}

bool StreamSink::Flush() {
  out_.flush();
  return static_cast<bool>(out_);
}

}  // namespace aerimon::cli
