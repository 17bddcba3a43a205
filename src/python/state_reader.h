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
// from what its values gave, without reading any text. A temperature or a
// velocity that is exactly a bar position's value (20.1 is the double
// nearest 201 / 10) needs no reading at all: its text is that position's
// decimal. Every other row (a value refused, the wet bulb above the dry
// bulb, a column of text, a humidity given as rh or dew) goes through the
// tool's own reading of the whole row, which gives its message.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/row_input.h"
#include "display/pressure_reading.h"
#include "display/state_texts.h"
#include "python/input_columns.h"

namespace aerimon::python {

// One state as the row rules read it, with what its pressure text gives.
struct StateValues {
  std::int16_t dryPosition;          // tenths of deg C
  std::int16_t wetPosition;          // tenths of deg C
  std::int16_t velocityPosition;     // tenths of m/s
  std::string_view pressureText;     // the pressure box's text
  display::PressureReading pressure;  // how the calculations read that text
  double shownPressure;              // the number the pressure's display reads
};

class StateReader {
 public:
  // For reading about `count` of the states.
  StateReader(const StateColumns& states, std::size_t count);

  // The values of state `index`, valid until the next call; or none, with
  // the tool's message for the row in *refusal.
  const StateValues* Read(std::size_t index, std::string* refusal);

 private:
  // What a temperature or the velocity gives on its own: a bar position, or
  // none where the tool refuses it.
  struct Position {
    bool taken = false;
    std::int16_t position = 0;
  };
  // What a pressure gives on its own.
  struct PressureValue {
    bool taken = false;
    std::string text;                   // the pressure box's text
    display::PressureReading pressure;  // and its readings
    double shown = 0;
  };
  // The readings of the numbers of one column, remembered by their bits:
  // two in each set of a table sized for the states to read (at most
  // kMaxSets sets), the one used longer ago replaced by a new number. The
  // table is made at the first number that needs it.
  template <typename Reading>
  class ValueMemo {
   public:
    explicit ValueMemo(std::size_t states);
    template <typename ReadValue>
    const Reading& Get(double value, ReadValue&& read);

   private:
    static constexpr std::size_t kMaxSets = 8192;
    struct Slot {
      std::uint64_t bits = 0;
      bool used = false;
      Reading reading;
    };
    std::size_t sets_;
    std::vector<Slot> slots_;  // set s holds slots 2s and 2s + 1
    std::vector<std::uint8_t> older_;  // per set: the slot used longer ago
  };

  Position Dry(double value);
  Position Wet(double value);
  Position Velocity(double value);
  const PressureValue& Pressure(double value);
  const StateValues* ReadRow(std::size_t index, std::string* refusal);

  const StateColumns& states_;
  bool numbersOnly_;
  ValueMemo<Position> dry_, wet_, velocity_;
  ValueMemo<PressureValue> pressure_;
  StateValues values_{};
  // The pressure of the last row read whole, which values_ points to after
  // ReadRow.
  bool rowPressureKnown_ = false;
  std::string rowPressureText_;
  display::PressureReading rowPressure_{};
  double rowShownPressure_ = 0;
};

// Calls computed(index, values) for every state the row rules take and
// refused(index, message) for every other, in state order, over the states
// [begin, end) of the reader's columns.
template <typename Computed, typename Refused>
void ForEachStateRead(StateReader& reader, std::size_t begin, std::size_t end,
                      Computed&& computed, Refused&& refused) {
  std::string refusal;
  for (std::size_t i = begin; i < end; ++i) {
    if (const StateValues* values = reader.Read(i, &refusal)) {
      computed(i, *values);
    } else {
      refused(i, std::move(refusal));
    }
  }
}

// The same with each state's inputs and texts: computed(index, inputs, texts).
template <typename Computed, typename Refused>
void ForEachState(StateReader& reader, std::size_t begin, std::size_t end, Computed&& computed,
                  Refused&& refused) {
  display::StateInputs inputs{};
  ForEachStateRead(
      reader, begin, end,
      [&](std::size_t i, const StateValues& values) {
        inputs.dryPosition = values.dryPosition;
        inputs.wetPosition = values.wetPosition;
        inputs.velocityPosition = values.velocityPosition;
        if (inputs.pressureText != values.pressureText) inputs.pressureText = values.pressureText;
        computed(i, inputs,
                 display::TextsOf(values.dryPosition, values.wetPosition, values.velocityPosition,
                                  display::ResultsAt(values.dryPosition, values.wetPosition,
                                                     values.velocityPosition, values.pressure)));
      },
      refused);
}

template <typename Computed, typename Refused>
void ForEachState(const StateColumns& states, std::size_t begin, std::size_t end,
                  Computed&& computed, Refused&& refused) {
  StateReader reader(states, end - begin);
  ForEachState(reader, begin, end, computed, refused);
}

}  // namespace aerimon::python
