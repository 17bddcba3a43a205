// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/state_columns.h"

#include <cmath>
#include <atomic>
#include <exception>
#include <limits>
#include <thread>

#include "batch/state_fields.h"
#include "common/text_to_number.h"
#include "python/shown_numbers.h"

namespace aerimon::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The states cut into runs of consecutive states: one for a single thread,
// else many per thread, which the threads take in turn as each becomes free,
// so that a thread slowed by other work on its core takes fewer of them.
class Chunks {
 public:
  Chunks(std::size_t states, unsigned jobs)
      : states_(states),
        threads_(std::max<std::size_t>(1, std::min<std::size_t>(jobs == 0 ? 1 : jobs, states))),
        count_(threads_ == 1 ? 1 : std::min(states, threads_ * kPerThread)) {}
  std::size_t threads() const { return threads_; }
  std::size_t count() const { return count_; }
  std::size_t Begin(std::size_t chunk) const { return states_ * chunk / count_; }
  std::size_t End(std::size_t chunk) const { return states_ * (chunk + 1) / count_; }
  // About the states one thread computes, to size what it keeps.
  std::size_t PerThread() const { return states_ / threads_ + 1; }

 private:
  static constexpr std::size_t kPerThread = 16;
  std::size_t states_, threads_, count_;
};

// Runs the chunks on chunks.threads() threads, the calling thread one of
// them. makeWorker() is called once on each thread and gives what that
// thread runs each chunk it takes with: worker(chunk, begin, end). Any
// exception ends the run (the chunks not yet taken are left) and is thrown
// again once every thread has ended.
template <typename MakeWorker>
void RunInChunks(const Chunks& chunks, MakeWorker&& makeWorker) {
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(chunks.threads());
  auto run = [&](std::size_t thread) {
    try {
      auto worker = makeWorker();
      for (std::size_t chunk = next++; chunk < chunks.count(); chunk = next++) {
        worker(chunk, chunks.Begin(chunk), chunks.End(chunk));
      }
    } catch (...) {
      failures[thread] = std::current_exception();
      next = chunks.count();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(chunks.threads() - 1);
  try {
    for (std::size_t thread = 1; thread < chunks.threads(); ++thread) {
      threads.emplace_back(run, thread);
    }
  } catch (...) {
    // No more threads to be had: those there are take every chunk.
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The notes of every chunk, in state order.
std::vector<Note> Joined(std::vector<std::vector<Note>>& chunks) {
  std::vector<Note> notes;
  for (std::vector<Note>& chunk : chunks) {
    for (Note& note : chunk) notes.push_back(std::move(note));
  }
  return notes;
}

}  // namespace

std::vector<Note> ComputeNumbers(const StateColumns& states, unsigned jobs,
                                 const NumberColumns& out) {
  const Chunks chunks(states.count, jobs);
  std::vector<std::vector<Note>> notes(chunks.count());
  RunInChunks(chunks, [&] {
    return [&, reader = StateReader(states, chunks.PerThread())](
               std::size_t chunk, std::size_t begin, std::size_t end) mutable {
      std::array<double, output::kFieldCount> numbers;
      ForEachStateRead(
          reader, begin, end,
          [&](std::size_t i, const StateValues& state) {
            // The numbers straight from the results: no display is written.
            const psychro::StateResults results =
                display::ResultsAt(state.dryPosition, state.wetPosition, state.velocityPosition,
                                   state.pressure);
            ShownNumbersOf(state.dryPosition, state.wetPosition, state.velocityPosition,
                           state.shownPressure, results, numbers);
            for (std::size_t f = 0; f < numbers.size(); ++f) out[f][i] = numbers[f];
          },
          [&](std::size_t i, std::string&& message) {
            for (double* column : out) column[i] = kNaN;
            notes[chunk].push_back({i, std::move(message)});
          });
    };
  });
  return Joined(notes);
}

std::vector<Note> ComputeTexts(const StateColumns& states, unsigned jobs, TextColumns& out) {
  const Chunks chunks(states.count, jobs);
  std::vector<std::vector<Note>> notes(chunks.count());
  std::vector<TextColumns> parts(chunks.count());
  RunInChunks(chunks, [&] {
    return [&, reader = StateReader(states, chunks.PerThread())](
               std::size_t chunk, std::size_t begin, std::size_t end) mutable {
      TextColumns& columns = parts[chunk];
      for (TextColumn& column : columns) column.ends.reserve(end - begin);
      auto close = [&columns] {
        for (TextColumn& column : columns) {
          column.ends.push_back(column.chars.size());
        }
      };
      ForEachState(
          reader, begin, end,
          [&](std::size_t, const display::StateInputs& inputs, const display::StateTexts& texts) {
            const auto displays = cli::StateDisplays(inputs, texts);
            for (std::size_t f = 0; f < displays.size(); ++f) {
              TextColumn& column = columns[f];
              const std::size_t before = column.chars.size();
              cli::AppendWithoutPatternBlank(column.chars, displays[f]);
              column.widest = std::max(column.widest, column.chars.size() - before);
            }
            close();
          },
          [&](std::size_t i, std::string&& message) {
            close();
            notes[chunk].push_back({i, std::move(message)});
          });
    };
  });
  // The chunks one after another; the offsets of each chunk move by the
  // characters before it.
  for (std::size_t f = 0; f < out.size(); ++f) {
    TextColumn& column = out[f];
    column = {};
    column.ends.reserve(states.count);
    for (TextColumns& part : parts) {
      const auto shift = column.chars.size();
      column.chars += part[f].chars;
      for (std::size_t end : part[f].ends) column.ends.push_back(shift + end);
      column.widest = std::max(column.widest, part[f].widest);
      part[f] = {};
    }
  }
  return Joined(notes);
}

std::vector<Note> ComputeReference(const StateColumns& states, unsigned jobs,
                                   const ReferenceColumns& out) {
  const Chunks chunks(states.count, jobs);
  std::vector<std::vector<Note>> notes(chunks.count());
  RunInChunks(chunks, [&] {
    return [&, reader = StateReader(states, chunks.PerThread())](
               std::size_t chunk, std::size_t begin, std::size_t end) mutable {
      ForEachState(
          reader, begin, end,
          [&](std::size_t i, const display::StateInputs& inputs, const display::StateTexts& texts) {
            // The numbers the tool's reference fields read.
            const cli::Comparisons comparisons = cli::Compare(inputs, texts);
            for (std::size_t q = 0; q < cli::kComparedCount; ++q) {
              const cli::ComparedTexts written =
                  cli::WriteComparison(cli::kCompared[q].quantity, comparisons[q]);
              out[q][i] = TextToNumber(written.reference).value_or(kNaN);
              out[cli::kComparedCount + q][i] = TextToNumber(written.difference).value_or(kNaN);
            }
          },
          [&](std::size_t i, std::string&& message) {
            for (double* column : out) column[i] = kNaN;
            notes[chunk].push_back({i, std::move(message)});
          });
    };
  });
  return Joined(notes);
}

std::array<std::string, kReferenceColumnCount> ReferenceColumnNames() {
  // The tool's header columns, ",ref_rh,...,d_dew_point", one by one.
  const std::string header = cli::ReferenceHeaderColumns();
  std::array<std::string, kReferenceColumnCount> names;
  std::size_t start = 0;
  for (std::string& name : names) {
    start = header.find(',', start) + 1;
    name = header.substr(start, header.find(',', start) - start);
  }
  return names;
}

}  // namespace aerimon::python
