// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers a state's displays read, as the batch tool's reference columns
// read them: each display less its pattern's blank, wholly one number; NaN
// for a marker ("< 0", " *******").
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/displayed_texts.h"
#include "display/state_texts.h"

namespace aerimon::python {

// The number of one display; NaN where it reads none.
double ShownNumber(std::string_view display);

// The 14 numbers of each state in turn. The temperatures' displays follow
// from their bar positions alone, the velocity's from its position and the
// pressure's is the box text: those are read once per position or text.
class ShownNumbers {
 public:
  // Writes numbers[f] for every field f of the state.
  void Read(const display::StateInputs& inputs, const display::StateTexts& texts,
            std::array<double, output::kFieldCount>& numbers);

 private:
  // The numbers of the displays of one bar position.
  struct AtPosition {
    std::int16_t position = -1;
    std::array<double, 3> values{};
  };
  static constexpr std::size_t kPositions = 1024;  // more than any bar has
  std::array<AtPosition, kPositions> temperatures_{}, velocities_{};
  std::string pressureText_;
  double pressure_ = 0;
  bool pressureKnown_ = false;
};

}  // namespace aerimon::python
