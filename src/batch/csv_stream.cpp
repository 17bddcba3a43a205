// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/csv_stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/named_columns.h"
#include "batch/reference_fields.h"
#include "batch/row_form.h"
#include "batch/row_input.h"
#include "batch/state_fields.h"
#include "common/text_to_number.h"
#include "display/state_texts.h"

namespace aerimon::cli {
namespace {

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whole input lines and, once processed, what they give.
struct Block {
  std::string input;             // whole lines; only the very last may lack '\n'
  std::size_t headerLine = kNoLine;  // index of the header line to skip, if here
  std::size_t headerLines = 0;   // lines at its start that are a form's header
  // Index of a line too long to hold, read past and not kept: input holds an
  // empty line in its place. At most one per block, its last.
  std::size_t longLine = kNoLine;
  std::size_t lines = 0;         // lines in input
  BlockRows rows;                // what its lines gave
};

// How the lines of a run become rows.
struct Processing {
  const CsvOptions& options;
  const RowForm* form = nullptr;  // none: the tool's positional rows
  RowSettings settings;
};

// A header that refuses the input: the line (its index in the block that
// holds it) and why.
struct HeaderProblem {
  std::size_t index;
  std::string message;
  int status;  // 2 for columns named wrongly, 1 for a file not of its form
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

// The zones of a positional row, from what it gives as typed.
void AppendPositionalZones(RowBuilder& row, const TypedState& typed) {
  row.Zones(ZoneInputs{TextToNumber(typed.dry), HumidityKind::kWetBulb, TextToNumber(typed.wet),
                       TextToNumber(typed.pressure)});
}

void ProcessBlock(Block& block, const Processing& processing) {
  const CsvOptions& options = processing.options;
  const std::size_t maxLineBytes = options.maxLineBytes;
  const StateSink* sink = processing.settings.sink;
  BlockRows& rows = block.rows;
  rows.Clear();
  RowBuilder row(processing.settings, rows);
  // Plain rows of the tool's own form, computed and written straight from
  // their numbers, where nothing else is asked of the row.
  const bool plainRows =
      !processing.form && !options.reference && !sink && !options.zones;
  PlainRow plain;
  std::string error;
  // A form's lines, handed to it as many at a time as it takes; those held
  // are processed before anything else is written for a later line.
  const std::size_t together =
      processing.form ? std::clamp<std::size_t>(processing.form->LinesTogether(), 1,
                                                RowForm::kMostLinesTogether)
                      : 1;
  std::array<RowForm::Line, RowForm::kMostLinesTogether> held;
  std::size_t heldCount = 0;
  const auto processHeld = [&] {
    if (heldCount > 0) processing.form->ProcessLines({held.data(), heldCount}, row);
    heldCount = 0;
    return !row.stopped();
  };
  block.lines = ForEachLine(block.input, [&](std::size_t index, std::string_view line) {
    if (index == block.headerLine || index < block.headerLines) return true;
    // Before the blank test: a line read past may have been blank, and a line
    // is refused for its length the same way whether it was read past or not.
    if (index == block.longLine || line.size() > maxLineBytes) {
      if (!processHeld()) return false;
      rows.errors.emplace_back(index, TooLongMessage(maxLineBytes));
      return true;
    }
    if (IsBlankLine(line)) return true;
    if (processing.form) {
      held[heldCount++] = {index, line};
      return heldCount < together || processHeld();
    }
    if (plainRows && ReadPlainRow(line, plain)) {
      AppendCsvRow(rows.text, plain,
                   psychro::ComputeResultsAtBars(plain.dryPosition, plain.wetPosition,
                                                 plain.velocityPosition,
                                                 plain.pressure.reading.leading,
                                                 plain.pressure.reading.whole));
      ++rows.records[static_cast<std::size_t>(RecordKind::kComputed)];
      return true;
    }
    const std::optional<TypedState> typed = SplitRow(line, &error);
    if (!typed) {
      rows.errors.emplace_back(index, std::move(error));
      return true;
    }
    StateReading reading = ReadState(*typed);
    if (reading.error) {
      rows.errors.emplace_back(index, std::move(*reading.error));
      return true;
    }
    const display::StateTexts texts = display::ComputeState(reading.inputs);
    AppendCsvRow(rows.text, reading.inputs, texts);
    if (options.reference) {
      rows.text.pop_back();  // the row's line feed
      AppendReferenceFields(rows.text, reading.inputs, texts);
      rows.text += '\n';
    }
    if (sink) rows.points.push_back(sink->Summarise(reading.inputs, texts));
    if (options.zones) {
      rows.text.pop_back();
      row.Begin(index);
      AppendPositionalZones(row, *typed);
      row.End();
    } else {
      ++rows.records[static_cast<std::size_t>(RecordKind::kComputed)];
    }
    return true;
  });
  if (processing.form) processHeld();
}

// Cuts the input into blocks of whole lines. A line is held whole up to the
// line limit; one that grows beyond it (with room for a carriage return
// before its line feed) is cut off: its block ends with it, replaced by an
// empty line, and the rest of it is read past without being kept. A block
// therefore never holds more than the limit plus two reads.
class BlockReader {
 public:
  BlockReader(ByteSource& in, std::size_t blockBytes, std::size_t maxLineBytes, RowForm* form)
      : in_(in),
        blockBytes_(blockBytes == 0 ? 1 : blockBytes),
        maxLineBytes_(maxLineBytes),
        form_(form),
        formHeaderLeft_(form ? form->HeaderLines() : 0) {}

  // False when the input is used up (or could not be read).
  bool Next(Block& block) {
    block.input.swap(carry_);
    carry_.clear();
    block.headerLine = kNoLine;
    block.headerLines = 0;
    block.longLine = kNoLine;
    if (skipping_) SkipRestOfLine();
    // What the carry holds has no line feed: each search covers only what
    // its read added, so that a long line read in small pieces costs its
    // length once, not once for each piece.
    std::size_t unsearched = block.input.size();
    while (!ended_) {
      const std::size_t old = block.input.size();
      block.input.resize(old + blockBytes_);
      block.input.resize(old + Read(block.input.data() + old));
      if (failed_) {
        block.input.clear();
        break;
      }
      const std::size_t feed = std::string_view(block.input).substr(unsearched).rfind('\n');
      if (feed != std::string_view::npos) {
        const std::size_t lastFeed = unsearched + feed;
        carry_.assign(block.input, lastFeed + 1);
        block.input.resize(lastFeed + 1);
        break;
      }
      unsearched = block.input.size();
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

  // Whether the header has been read: the first line that is not blank, or
  // a form's header lines. The blocks before the one in which that happens
  // hold only blank lines or header lines.
  bool headerDecided() const { return headerDecided_; }
  // Where a form's header ended before all its lines were read: the lines
  // it still lacks.
  std::size_t formHeaderLeft() const { return formHeaderLeft_; }
  // The header that refuses the input, if any.
  const std::optional<HeaderProblem>& headerProblem() const { return headerProblem_; }
  // The columns the first line named, if it did.
  const std::optional<ColumnLayout>& namedColumns() const { return namedColumns_; }

 private:
  // The bytes of a line so far, a byte order mark at the start of the input
  // not counted.
  std::size_t UnfinishedLineBytes(std::string_view line) const {
    return line.size() - (atStart_ && line.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
  }

  // A read of one block's bytes; a short one ends the input.
  std::size_t Read(char* buffer) {
    const std::size_t got = in_.Read(buffer, blockBytes_);
    if (in_.failed()) {
      failed_ = ended_ = true;
    } else if (got < blockBytes_) {
      ended_ = true;
    }
    return got;
  }

  // Reads past the rest of a line that was too long, up to and with its
  // line feed, keeping none of it.
  void SkipRestOfLine() {
    skipping_ = false;
    if (in_.SkipPast('\n')) return;
    failed_ = in_.failed();
    ended_ = true;
  }

  // The first line that is not blank may be the header; it may come after
  // blank lines, even in a later block. A line too long is never the header.
  // A form's header is its first lines, whatever they hold.
  void FindHeader(Block& block) {
    if (form_ && formHeaderLeft_ > 0) {
      ReadFormHeader(block);
      return;
    }
    ForEachLine(block.input, [&](std::size_t index, std::string_view line) {
      if (index == block.longLine || line.size() > maxLineBytes_) {
        headerDecided_ = true;
        return false;
      }
      if (IsBlankLine(line)) return true;
      headerDecided_ = true;
      if (form_) return false;
      if (IsHeaderLine(line)) {
        block.headerLine = index;
        return false;
      }
      ColumnNames names = ReadColumnNames(line);
      if (names.kind == ColumnNames::Kind::kNamed) {
        block.headerLine = index;
        namedColumns_ = std::move(names.layout);
      } else if (names.kind == ColumnNames::Kind::kWrong) {
        headerProblem_ = HeaderProblem{index, std::move(names.problem), 2};
      }
      return false;
    });
  }

  void ReadFormHeader(Block& block) {
    ForEachLine(block.input, [&](std::size_t index, std::string_view line) {
      block.headerLines = index + 1;
      --formHeaderLeft_;
      std::optional<std::string> problem;
      if (index == block.longLine || line.size() > maxLineBytes_) {
        problem = TooLongMessage(maxLineBytes_);
      } else {
        problem = form_->ReadHeaderLine(++formHeaderRead_, line);
      }
      if (problem) {
        headerProblem_ = HeaderProblem{index, std::move(*problem), 1};
        headerDecided_ = true;
        return false;
      }
      if (formHeaderLeft_ == 0) headerDecided_ = true;
      return !headerDecided_;
    });
  }

  ByteSource& in_;
  std::size_t blockBytes_;
  std::size_t maxLineBytes_;
  std::string carry_;  // the start of a line whose end is not read yet
  bool ended_ = false;
  bool failed_ = false;
  bool skipping_ = false;  // the rest of a line too long is still to be read past
  bool headerDecided_ = false;
  bool atStart_ = true;
  RowForm* form_;
  std::size_t formHeaderLeft_;
  std::size_t formHeaderRead_ = 0;
  std::optional<HeaderProblem> headerProblem_;
  std::optional<ColumnLayout> namedColumns_;
};

// Writes processed blocks in input order and numbers their error lines.
class BlockWriter {
 public:
  BlockWriter(ByteSink& out, ByteSink& errors, StateSink* sink)
      : out_(out), errors_(errors), sink_(sink) {}

  // False once the output could not be written, or the input was found not
  // to be of its form (stopped()).
  bool Write(const Block& block) {
    const BlockRows& rows = block.rows;
    if (!rows.errors.empty()) {
      // Standard error is tied to standard output and would flush it first;
      // flush here instead, so that a failing write is seen with its errno.
      if (!Finish()) return false;
      refused_ = true;
      std::string text;
      for (const auto& [index, message] : rows.errors) {
        text.append("aerimon-calc: line ").append(std::to_string(linesBefore_ + index + 1));
        text.append(": ").append(message) += '\n';
      }
      errors_.Write(text);
      errors_.Flush();
    }
    linesBefore_ += block.lines;
    if (sink_) {
      for (const StateSink::Point& point : rows.points) sink_->Add(point);
    }
    totals_.zones.Add(rows.zones);
    for (std::size_t i = 0; i < kRecordKinds; ++i) totals_.records[i] += rows.records[i];
    if (!WriteOut(rows.text)) return false;
    if (rows.stopLine) stopped_ = true;
    return !stopped_;
  }

  bool WriteOut(std::string_view text) {
    if (!failed_) {
      errno = 0;
      NoteFailure(out_.Write(text));
    }
    return !failed_;
  }

  bool Finish() {
    if (!failed_) {
      errno = 0;
      NoteFailure(out_.Flush());
    }
    return !failed_;
  }

  bool refused() const { return refused_; }
  // Whether a line was found from which the input is not of its form.
  bool stopped() const { return stopped_; }
  // The lines of the blocks written so far.
  std::size_t lines() const { return linesBefore_; }
  const CsvTotals& totals() const { return totals_; }
  // The errno of the write that failed, 0 when it set none.
  int error() const { return error_; }
  const StateSink* sink() const { return sink_; }

 private:
  ByteSink& out_;
  ByteSink& errors_;
  StateSink* sink_;
  // Called right after a write or flush, so that errno is still the one the
  // failed system call left.
  void NoteFailure(bool written) {
    if (!written) {
      failed_ = true;
      error_ = errno;
    }
  }

  std::size_t linesBefore_ = 0;
  CsvTotals totals_;
  bool refused_ = false;
  bool stopped_ = false;
  bool failed_ = false;
  int error_ = 0;
};

void RunSerial(BlockReader& reader, BlockWriter& writer, const Processing& processing) {
  Block block;
  while (reader.Next(block)) {
    ProcessBlock(block, processing);
    if (!writer.Write(block)) break;
  }
}

// Reader thread, worker threads and the calling thread as writer, around a
// ring of slots: at most slots.size() blocks exist at any time. Blocks are
// written in order, so a worker that the system holds up stalls the writer;
// four slots per worker let the others go on meanwhile.
class ParallelRun {
 public:
  ParallelRun(BlockReader& reader, BlockWriter& writer, unsigned jobs,
              const Processing& processing)
      : reader_(reader),
        writer_(writer),
        processing_(processing),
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
      ProcessBlock(slot.block, processing_);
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
  const Processing& processing_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable workAvailable_, slotFree_, slotDone_;
  // Sequence numbers of blocks: read, taken by a worker, written.
  std::size_t produced_ = 0, claimed_ = 0, written_ = 0;
  bool inputEnded_ = false;
  bool stop_ = false;
};

}  // namespace

int RunCsv(ByteSource& in, ByteSink& out, ByteSink& errors, const CsvOptions& options,
           CsvTotals* totals) {
  BlockReader reader(in, options.blockBytes, options.maxLineBytes, options.form);
  BlockWriter writer(out, errors, options.sink);
  Processing processing{options, options.form, {options.reference, options.zones, options.sink}};
  // The header first, on this thread: the output's header follows from it.
  // The blocks before the one that decides it hold only blank lines or a
  // form's header lines, and give no rows.
  Block first;
  bool haveFirst = false;
  while ((haveFirst = reader.Next(first))) {
    if (reader.headerDecided()) break;
    ProcessBlock(first, processing);
    writer.Write(first);
  }
  std::optional<HeaderProblem> problem = reader.headerProblem();
  if (!problem && options.form && reader.formHeaderLeft() > 0 && !reader.failed()) {
    problem = HeaderProblem{haveFirst ? first.headerLines : 0,
                            "the input ends within its header", 1};
  }
  if (problem) {
    errors.Write("aerimon-calc: line " + std::to_string(writer.lines() + problem->index + 1) +
                 ": " + problem->message + '\n');
    errors.Flush();
    return problem->status;
  }
  std::optional<NamedColumnsForm> named;
  if (reader.namedColumns()) {
    named.emplace(*reader.namedColumns());
    processing.form = &*named;
  }
  std::string header = CsvHeader();
  header.pop_back();
  if (processing.form) header.insert(0, processing.form->LeadingColumns());
  if (options.reference) header += ReferenceHeaderColumns();
  if (options.zones) header += options.zones->HeaderColumns();
  if (processing.form) header += processing.form->TrailingColumns();
  header += '\n';
  if (writer.WriteOut(header)) {
    bool going = true;
    if (haveFirst) {
      ProcessBlock(first, processing);
      going = writer.Write(first);
    }
    bool ran = !going;
    if (going && options.jobs > 1) {
      ParallelRun run(reader, writer, options.jobs, processing);
      ran = run.Run(options.jobs);
    }
    if (!ran) RunSerial(reader, writer, processing);
  }
  const bool written = writer.Finish();
  if (!written) ReportOutputFailure(errors, writer.error());
  if (reader.failed()) errors.Write("aerimon-calc: the input could not be read\n");
  const bool complete = written && !reader.failed() && !writer.stopped();
  if (options.sink && complete) options.sink->Complete();
  if (totals) {
    *totals = writer.totals();
    totals->complete = complete;
  }
  return complete && !writer.refused() ? 0 : 1;
}

int RunCsv(std::istream& in, std::ostream& out, std::ostream& errors, const CsvOptions& options,
           CsvTotals* totals) {
  StreamSource source(in);
  StreamSink rows(out);
  StreamSink messages(errors);
  return RunCsv(source, rows, messages, options, totals);
}

void ReportOutputFailure(ByteSink& errors, int error) {
  if (error == EPIPE) return;
  std::string message = "aerimon-calc: the output could not be written";
  if (error != 0) message.append(": ").append(std::generic_category().message(error));
  message += '\n';
  errors.Write(message);
  errors.Flush();
}

void ReportOutputFailure(std::ostream& errors, int error) {
  StreamSink sink(errors);
  ReportOutputFailure(sink, error);
}

}  // namespace aerimon::cli
