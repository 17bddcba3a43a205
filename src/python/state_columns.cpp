// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/state_columns.h"

#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "batch/state_fields.h"
#include "common/text_to_number.h"
#include "python/shown_numbers.h"

namespace aerimon::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs work(part, begin, end) over `count` states cut into at most `jobs`
// runs of consecutive states, one thread each; the calling thread takes the
// first. Any exception is thrown again once every thread has ended.
template <typename Work>
void RunInParts(std::size_t count, unsigned jobs, Work&& work) {
  const std::size_t parts =
      std::max<std::size_t>(1, std::min<std::size_t>(jobs == 0 ? 1 : jobs, count));
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t part) {
    try {
      work(part, count * part / parts, count * (part + 1) / parts);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(parts - 1);
  try {
    for (std::size_t part = 1; part < parts; ++part) threads.emplace_back(run, part);
  } catch (...) {
    // No more threads to be had: the parts without one run here after the
    // first.
    for (std::size_t part = threads.size() + 1; part < parts; ++part) run(part);
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The notes of every part, in state order.
std::vector<Note> Joined(std::vector<std::vector<Note>>& parts) {
  std::vector<Note> notes;
  for (std::vector<Note>& part : parts) {
    for (Note& note : part) notes.push_back(std::move(note));
  }
  return notes;
}

std::size_t PartCount(std::size_t count, unsigned jobs) {
  return std::max<std::size_t>(1, std::min<std::size_t>(jobs == 0 ? 1 : jobs, count));
}

}  // namespace

std::vector<Note> ComputeNumbers(const StateColumns& states, unsigned jobs,
                                 const NumberColumns& out) {
  std::vector<std::vector<Note>> notes(PartCount(states.count, jobs));
  RunInParts(states.count, jobs, [&](std::size_t part, std::size_t begin, std::size_t end) {
    std::array<double, output::kFieldCount> numbers;
    ForEachStateRead(
        states, begin, end,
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
          notes[part].push_back({i, std::move(message)});
        });
  });
  return Joined(notes);
}

std::vector<Note> ComputeTexts(const StateColumns& states, unsigned jobs, TextColumns& out) {
  const std::size_t partCount = PartCount(states.count, jobs);
  std::vector<std::vector<Note>> notes(partCount);
  std::vector<TextColumns> parts(partCount);
  RunInParts(states.count, jobs, [&](std::size_t part, std::size_t begin, std::size_t end) {
    TextColumns& columns = parts[part];
    for (TextColumn& column : columns) column.ends.reserve(end - begin);
    auto close = [&columns] {
      for (TextColumn& column : columns) {
        column.ends.push_back(column.chars.size());
      }
    };
    ForEachState(
        states, begin, end,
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
          notes[part].push_back({i, std::move(message)});
        });
  });
  // The parts one after another; the offsets of each part move by the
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
  std::vector<std::vector<Note>> notes(PartCount(states.count, jobs));
  RunInParts(states.count, jobs, [&](std::size_t part, std::size_t begin, std::size_t end) {
    ForEachState(
        states, begin, end,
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
          notes[part].push_back({i, std::move(message)});
        });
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
