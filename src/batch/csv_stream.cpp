// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/csv_stream.h"

#include <cerrno>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/reference_fields.h"
#include "batch/row_input.h"
#include "batch/state_fields.h"
#include "psychro/state.h"

namespace aerimon::cli {
namespace {

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whole input lines and, once processed, what they give.
struct Block {
  std::string input;             // whole lines; only the very last may lack '\n'
  std::size_t headerLine = kNoLine;  // index of the header line to skip, if here
  // Index of a line too long to hold, read past and not kept: input holds an
  // empty line in its place. At most one per block, its last.
  std::size_t longLine = kNoLine;
  std::string output;            // the rows written for it
  std::vector<std::pair<std::size_t, std::string>> errors;  // line index, message
  std::size_t lines = 0;         // lines in input
  // What a sink keeps of the computed states, until the block is written.
  std::vector<StateSink::Point> points;
};

// Calls f(index, line) for each line, its line feed and one carriage return
// before it removed.
template <typename F>
std::size_t ForEachLine(std::string_view text, F&& f) {
  std::size_t index = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!f(index++, line)) break;
  }
  return index;
}

std::string TooLongMessage(std::size_t maxLineBytes) {
  return "longer than " + std::to_string(maxLineBytes) + " bytes, the most a line may hold";
}

void ProcessBlock(Block& block, const CsvOptions& options, const StateSink* sink) {
  const std::size_t maxLineBytes = options.maxLineBytes;
  block.output.clear();
  block.errors.clear();
  block.points.clear();
  std::string error;
  block.lines = ForEachLine(block.input, [&](std::size_t index, std::string_view line) {
    if (index == block.headerLine) return true;
    // Before the blank test: a line read past may have been blank, and a line
    // is refused for its length the same way whether it was read past or not.
    if (index == block.longLine || line.size() > maxLineBytes) {
      block.errors.emplace_back(index, TooLongMessage(maxLineBytes));
      return true;
    }
    if (IsBlankLine(line)) return true;
    const std::optional<TypedState> typed = SplitRow(line, &error);
    if (!typed) {
      block.errors.emplace_back(index, std::move(error));
      return true;
    }
    StateReading reading = ReadState(*typed);
    if (reading.error) {
      block.errors.emplace_back(index, std::move(*reading.error));
      return true;
    }
    const psychro::StateTexts texts = psychro::ComputeState(reading.inputs);
    AppendCsvRow(block.output, reading.inputs, texts);
    if (options.reference) {
      block.output.pop_back();  // the row's line feed
      AppendReferenceFields(block.output, reading.inputs, texts);
      block.output += '\n';
    }
    if (sink) block.points.push_back(sink->Summarise(reading.inputs, texts));
    return true;
  });
}

// Cuts the input into blocks of whole lines. A line is held whole up to the
// line limit; one that grows beyond it (with room for a carriage return
// before its line feed) is cut off: its block ends with it, replaced by an
// empty line, and the rest of it is read past without being kept. A block
// therefore never holds more than the limit plus two reads.
class BlockReader {
 public:
  BlockReader(std::istream& in, std::size_t blockBytes, std::size_t maxLineBytes)
      : in_(in), blockBytes_(blockBytes == 0 ? 1 : blockBytes), maxLineBytes_(maxLineBytes) {}

  // False when the input is used up (or could not be read).
  bool Next(Block& block) {
    block.input.swap(carry_);
    carry_.clear();
    block.headerLine = kNoLine;
    block.longLine = kNoLine;
    if (skipping_) SkipRestOfLine();
    while (!ended_) {
      const std::size_t old = block.input.size();
      block.input.resize(old + blockBytes_);
      in_.read(block.input.data() + old, static_cast<std::streamsize>(blockBytes_));
      block.input.resize(old + static_cast<std::size_t>(in_.gcount()));
      if (in_.bad()) {
        failed_ = ended_ = true;
        block.input.clear();
        break;
      }
      if (in_.eof()) ended_ = true;
      const std::size_t lastFeed = std::string_view(block.input).substr(old).rfind('\n');
      if (lastFeed != std::string_view::npos) {
        carry_.assign(block.input, old + lastFeed + 1);
        block.input.resize(old + lastFeed + 1);
        break;
      }
      // No line feed yet: the block is one unfinished line.
      if (UnfinishedLineBytes(block.input) > maxLineBytes_ + 1) {
        block.input.assign(1, '\n');
        block.longLine = 0;
        skipping_ = !ended_;
        break;
      }
    }
    if (atStart_) {
      // Spreadsheets often save CSV with a UTF-8 byte order mark; left in,
      // it would spoil a first row or header.
      if (std::string_view(block.input).starts_with(kByteOrderMark))
        block.input.erase(0, kByteOrderMark.size());
      atStart_ = false;
    }
    if (block.input.empty()) return false;
    if (!headerDecided_) FindHeader(block);
    return true;
  }

  bool failed() const { return failed_; }

 private:
  // The bytes of a line so far, a byte order mark at the start of the input
  // not counted.
  std::size_t UnfinishedLineBytes(std::string_view line) const {
    return line.size() - (atStart_ && line.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
  }

  // Reads past the rest of a line that was too long, up to and with its
  // line feed, keeping none of it.
  void SkipRestOfLine() {
    skipping_ = false;
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (in_.bad()) {
      failed_ = ended_ = true;
    } else if (in_.eof()) {
      ended_ = true;
    }
  }

  // The first line that is not blank may be the header; it may come after
  // blank lines, even in a later block. A line too long is never the header.
  void FindHeader(Block& block) {
    ForEachLine(block.input, [&](std::size_t index, std::string_view line) {
      if (index == block.longLine || line.size() > maxLineBytes_) {
        headerDecided_ = true;
        return false;
      }
      if (IsBlankLine(line)) return true;
      headerDecided_ = true;
      if (IsHeaderLine(line)) block.headerLine = index;
      return false;
    });
  }

  std::istream& in_;
  std::size_t blockBytes_;
  std::size_t maxLineBytes_;
  std::string carry_;  // the start of a line whose end is not read yet
  bool ended_ = false;
  bool failed_ = false;
  bool skipping_ = false;  // the rest of a line too long is still to be read past
  bool headerDecided_ = false;
  bool atStart_ = true;
};

// Writes processed blocks in input order and numbers their error lines.
class BlockWriter {
 public:
  BlockWriter(std::ostream& out, std::ostream& errors, StateSink* sink)
      : out_(out), errors_(errors), sink_(sink) {}

  // False once the output could not be written.
  bool Write(const Block& block) {
    if (!block.errors.empty()) {
      // Standard error is tied to standard output and would flush it first;
      // flush here instead, so that a failing write is seen with its errno.
      if (!Finish()) return false;
      refused_ = true;
      std::string text;
      for (const auto& [index, message] : block.errors) {
        text.append("aerimon-calc: line ").append(std::to_string(linesBefore_ + index + 1));
        text.append(": ").append(message) += '\n';
      }
      errors_.write(text.data(), static_cast<std::streamsize>(text.size()));
      errors_.flush();
    }
    linesBefore_ += block.lines;
    if (sink_) {
      for (const StateSink::Point& point : block.points) sink_->Add(point);
    }
    return WriteOut(block.output);
  }

  bool WriteOut(std::string_view text) {
    if (!failed_) {
      errno = 0;
      out_.write(text.data(), static_cast<std::streamsize>(text.size()));
      NoteFailure();
    }
    return !failed_;
  }

  bool Finish() {
    if (!failed_) {
      errno = 0;
      out_.flush();
      NoteFailure();
    }
    return !failed_;
  }

  bool refused() const { return refused_; }
  // The errno of the write that failed, 0 when it set none.
  int error() const { return error_; }
  const StateSink* sink() const { return sink_; }

 private:
  std::ostream& out_;
  std::ostream& errors_;
  StateSink* sink_;
  // Called right after a write or flush, so that errno is still the one the
  // failed system call left.
  void NoteFailure() {
    if (!out_) {
      failed_ = true;
      error_ = errno;
    }
  }

  std::size_t linesBefore_ = 0;
  bool refused_ = false;
  bool failed_ = false;
  int error_ = 0;
};

void RunSerial(BlockReader& reader, BlockWriter& writer, const CsvOptions& options) {
  Block block;
  while (reader.Next(block)) {
    ProcessBlock(block, options, writer.sink());
    if (!writer.Write(block)) break;
  }
}

// Reader thread, worker threads and the calling thread as writer, around a
// ring of slots: at most slots.size() blocks exist at any time. Blocks are
// written in order, so a worker that the system holds up stalls the writer;
// four slots per worker let the others go on meanwhile.
class ParallelRun {
 public:
  ParallelRun(BlockReader& reader, BlockWriter& writer, unsigned jobs, const CsvOptions& options)
      : reader_(reader),
        writer_(writer),
        options_(options),
        slots_(4 * static_cast<std::size_t>(jobs) + 2) {}

  // False when no thread could be started; nothing has been read then.
  bool Run(unsigned jobs) {
    std::vector<std::thread> threads;
    try {
      for (unsigned i = 0; i < jobs; ++i) threads.emplace_back([this] { Work(); });
      threads.emplace_back([this] { Read(); });
    } catch (const std::system_error&) {
      // Without a reader thread nothing has been read: stop the workers and
      // let the caller run serially.
      Stop();
      for (std::thread& thread : threads) thread.join();
      return false;
    }
    WriteInOrder();
    for (std::thread& thread : threads) thread.join();
    return true;
  }

 private:
  struct Slot {
    Block block;
    bool done = false;
  };

  Slot& SlotFor(std::size_t sequence) { return slots_[sequence % slots_.size()]; }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    workAvailable_.notify_all();
    slotFree_.notify_all();
    slotDone_.notify_all();
  }

  void Read() {
    while (true) {
      {
        std::unique_lock lock(mutex_);
        slotFree_.wait(lock, [this] { return stop_ || produced_ - written_ < slots_.size(); });
        if (stop_) break;
      }
      // The slot is free: nobody else touches it until it is published.
      Slot& slot = SlotFor(produced_);
      const bool got = reader_.Next(slot.block);
      {
        std::lock_guard lock(mutex_);
        if (got) {
          ++produced_;
        } else {
          inputEnded_ = true;
        }
      }
      if (!got) {
        workAvailable_.notify_all();
        slotDone_.notify_all();
        break;
      }
      workAvailable_.notify_one();
    }
  }

  void Work() {
    while (true) {
      std::size_t sequence;
      {
        std::unique_lock lock(mutex_);
        workAvailable_.wait(lock, [this] { return stop_ || claimed_ < produced_ || inputEnded_; });
        if (stop_ || claimed_ == produced_) break;
        sequence = claimed_++;
      }
      Slot& slot = SlotFor(sequence);
      ProcessBlock(slot.block, options_, writer_.sink());
      {
        std::lock_guard lock(mutex_);
        slot.done = true;
      }
      slotDone_.notify_one();
    }
  }

  void WriteInOrder() {
    while (true) {
      Slot* slot;
      {
        std::unique_lock lock(mutex_);
        slotDone_.wait(lock, [this] {
          return stop_ || (written_ < produced_ && SlotFor(written_).done) ||
                 (inputEnded_ && written_ == produced_);
        });
        if (stop_ || written_ == produced_) break;
        slot = &SlotFor(written_);
      }
      const bool ok = writer_.Write(slot->block);
      {
        std::lock_guard lock(mutex_);
        slot->done = false;
        ++written_;
      }
      if (!ok) {
        Stop();
        break;
      }
      slotFree_.notify_one();
    }
  }

  BlockReader& reader_;
  BlockWriter& writer_;
  const CsvOptions& options_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable workAvailable_, slotFree_, slotDone_;
  // Sequence numbers of blocks: read, taken by a worker, written.
  std::size_t produced_ = 0, claimed_ = 0, written_ = 0;
  bool inputEnded_ = false;
  bool stop_ = false;
};

}  // namespace

int RunCsv(std::istream& in, std::ostream& out, std::ostream& errors, const CsvOptions& options) {
  BlockReader reader(in, options.blockBytes, options.maxLineBytes);
  BlockWriter writer(out, errors, options.sink);
  std::string header = CsvHeader();
  if (options.reference) header.insert(header.size() - 1, ReferenceHeaderColumns());
  if (writer.WriteOut(header)) {
    bool ran = false;
    if (options.jobs > 1) {
      ParallelRun run(reader, writer, options.jobs, options);
      ran = run.Run(options.jobs);
    }
    if (!ran) RunSerial(reader, writer, options);
  }
  const bool written = writer.Finish();
  if (!written) ReportOutputFailure(errors, writer.error());
  if (reader.failed()) {
    errors << "aerimon-calc: the input could not be read\n";
  }
  if (options.sink && written && !reader.failed()) options.sink->Complete();
  return written && !reader.failed() && !writer.refused() ? 0 : 1;
}

void ReportOutputFailure(std::ostream& errors, int error) {
  if (error == EPIPE) return;
  errors << "aerimon-calc: the output could not be written";
  if (error != 0) errors << ": " << std::generic_category().message(error);
  errors << '\n';
  errors.flush();
}

}  // namespace aerimon::cli
