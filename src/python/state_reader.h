// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the states of a batch of columns by the batch tool's row rules, as
// fast as a column of numbers allows.
//
// The tool reads each value of a row on its own (a temperature or the
// velocity to its bar position, the pressure to its box text) and then
// refuses a wet bulb above the dry bulb. So where every value is a number,
// what each distinct number gives is read once, by the tool's ReadState on
// a row in which only that value varies, and remembered; a row whose values
// all pass and whose wet bulb is not above its dry bulb is then put together
// from what its values gave, without reading any text. Every other row (a
// value refused, the wet bulb above the dry bulb, a column of text, a
// humidity given as rh or dew) goes through the tool's own reading of the
// whole row, which gives its message.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/row_input.h"
#include "display/state_texts.h"
#include "python/input_columns.h"

namespace aerimon::python {

class StateReader {
 public:
  // For reading about `count` of the states.
  StateReader(const StateColumns& states, std::size_t count);

  // The inputs of state `index`, valid until the next call; or none, with
  // the tool's message for the row in *refusal.
  const display::StateInputs* Read(std::size_t index, std::string* refusal);

 private:
  // What one number gives on its own.
  struct ValueReading {
    bool taken = false;
    std::int16_t position = 0;  // a temperature's or the velocity's bar position
    std::string pressureText;   // the pressure's box text
  };
  // The readings of the numbers of one column, remembered by their bits:
  // two in each set of a table sized for the states to read (at most
  // kMaxSets sets), the one used longer ago replaced by a new number.
  class ValueMemo {
   public:
    explicit ValueMemo(std::size_t states);
    template <typename ReadValue>
    const ValueReading& Get(double value, ReadValue&& read);

   private:
    static constexpr std::size_t kMaxSets = 8192;
    struct Slot {
      std::uint64_t bits = 0;
      bool used = false;
      ValueReading reading;
    };
    std::vector<Slot> slots_;  // set s holds slots 2s and 2s + 1
    std::vector<std::uint8_t> older_;  // per set: the slot used longer ago
    std::size_t mask_;
  };

  const ValueReading& Dry(double value);
  const ValueReading& Wet(double value);
  const ValueReading& Pressure(double value);
  const ValueReading& Velocity(double value);
  const display::StateInputs* ReadRow(std::size_t index, std::string* refusal);

  const StateColumns& states_;
  bool numbersOnly_;
  ValueMemo dry_, wet_, pressure_, velocity_;
  display::StateInputs inputs_{};
};

// Calls computed(index, inputs, texts) for every state the row rules take
// and refused(index, message) for every other, in state order, over the
// states [begin, end).
template <typename Computed, typename Refused>
void ForEachState(const StateColumns& states, std::size_t begin, std::size_t end,
                  Computed&& computed, Refused&& refused) {
  StateReader reader(states, end - begin);
  std::string refusal;
  for (std::size_t i = begin; i < end; ++i) {
    if (const display::StateInputs* inputs = reader.Read(i, &refusal)) {
      computed(i, *inputs, display::ComputeState(*inputs));
    } else {
      refused(i, std::move(refusal));
    }
  }
}

}  // namespace aerimon::python
