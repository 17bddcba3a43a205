// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole columns of states for the Python module: the inputs as arrays of
// numbers or lists of texts, each state read by the batch tool's row rules
// (ReadState) and computed by the engine, the results written column by
// column. Nothing here knows Python: the module hands in plain buffers and
// takes plain buffers back, so the work runs without the interpreter's lock.
//
// A number is given to the row rules as the shortest text that reads back as
// that very double, which is what a program writing the value into a CSV row
// writes; the tool given that row computes the same state to the last digit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/reference_fields.h"
#include "fields/displayed_texts.h"
#include "python/state_reader.h"

namespace aerimon::python {

// Why a state was refused: the tool's own message.
struct Note {
  std::size_t index;
  std::string message;
};

// The numbers the window's texts read, one array per CSV column: the
// caller's buffers of `count` doubles each, NaN where the window shows a
// marker ("< 0", " *******") and for a refused state.
using NumberColumns = std::array<double*, output::kFieldCount>;
// The same for the handbook's figures and the differences, in the order of
// the tool's reference columns (ref_rh ... ref_dew_point, d_rh ... d_dew_point).
inline constexpr std::size_t kReferenceColumnCount = 2 * cli::kComparedCount;
using ReferenceColumns = std::array<double*, kReferenceColumnCount>;

// The texts of one column, one after another: text i is
// chars[ends[i - 1], ends[i]).
struct TextColumn {
  std::string chars;
  std::vector<std::size_t> ends;
  std::size_t widest = 0;
  std::string_view At(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(chars).substr(begin, ends[i] - begin);
  }
};
// The 14 texts of every state as `aerimon-calc --csv` writes them; a refused
// state has empty texts.
using TextColumns = std::array<TextColumn, output::kFieldCount>;

// Each computes every state, on `jobs` threads (at most one per state; the
// calling thread is one of them) that take runs of consecutive states in
// turn, and gives the refused states' notes in state order. Every state is
// computed alone, so the results are the same for any number of jobs. An
// exception on any thread (memory running out) is thrown here once all
// threads have ended.
std::vector<Note> ComputeNumbers(const StateColumns& states, unsigned jobs,
                                 const NumberColumns& out);
std::vector<Note> ComputeTexts(const StateColumns& states, unsigned jobs, TextColumns& out);
std::vector<Note> ComputeReference(const StateColumns& states, unsigned jobs,
                                   const ReferenceColumns& out);

// The names of the reference columns, in the order above.
std::array<std::string, kReferenceColumnCount> ReferenceColumnNames();

}  // namespace aerimon::python
