// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a batch run reads from and writes to: bytes, nothing more. A run
// asks no more of its files than these two interfaces, so that a caller
// without the C++ streams (the page's worker, whose module would otherwise
// carry the streams' locale machinery) can hand it its own. StreamSource
// and StreamSink put the standard streams behind them.
#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace aerimon::cli {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads `size` bytes into `buffer`, fewer only where the input ends or
  // could not be read (failed() then tells), and gives how many it read.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Reads past the next `delimiter`, keeping none of what it reads; false
  // where the input ended (or could not be read) before one. A line too
  // long to keep is read past this way, so that what follows it starts a
  // read of its own, whatever the line's length.
  virtual bool SkipPast(char delimiter) = 0;
  virtual bool failed() const = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes`, or gives false where they could not be written;
  // a sink on a file leaves errno as the failed write set it.
  virtual bool Write(std::string_view bytes) = 0;
  // Hands on what the sink holds back; false as for Write.
  virtual bool Flush() = 0;
};

class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool SkipPast(char delimiter) override;
  bool failed() const override;

 private:
  std::istream& in_;
};

// False from the first failed write on, as the stream stays failed.
class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  bool Write(std::string_view bytes) override;
  bool Flush() override;

 private:
  std::ostream& out_;
};

}  // namespace aerimon::cli
