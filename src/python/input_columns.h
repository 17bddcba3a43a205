// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inputs of a batch of states as the Python module hands them over: a
// column of numbers (a buffer of doubles) or of texts per input.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/zones.h"

namespace aerimon::python {

// One input of a batch (dry bulb, humidity, pressure or velocity): numbers
// or texts, one per state, or a single one that every state shares.
class InputColumn {
 public:
  static InputColumn Numbers(const double* values, std::size_t size) {
    InputColumn column;
    column.numbers_ = values;
    column.size_ = size;
    return column;
  }
  static InputColumn Texts(std::vector<std::string> texts) {
    InputColumn column;
    column.size_ = texts.size();
    column.texts_ = std::move(texts);
    return column;
  }

  std::size_t size() const { return size_; }
  bool numeric() const { return numbers_ != nullptr; }

  // The number of state `index`; numeric columns only.
  double NumberAt(std::size_t index) const { return numbers_[size_ == 1 ? 0 : index]; }

  // The value of state `index` as it would be typed into a CSV row; a number
  // is written into `scratch`, which the view then points into.
  std::string_view TypedAt(std::size_t index, std::array<char, 32>& scratch) const;

 private:
  const double* numbers_ = nullptr;
  std::vector<std::string> texts_;
  std::size_t size_ = 0;
};

// The four inputs of `count` states. Each column holds `count` values or one.
// The humidity is a wet bulb (deg C), a relative humidity (%) or a dew point
// (deg C); the wet bulb of the last two is derived as the tool derives it.
struct StateColumns {
  InputColumn dry, humidity, pressure, velocity;
  cli::HumidityKind humidityKind = cli::HumidityKind::kWetBulb;
  std::size_t count = 0;
};

}  // namespace aerimon::python
