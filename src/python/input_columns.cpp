// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/input_columns.h"

#include <charconv>

namespace aerimon::python {

std::string_view InputColumn::TypedAt(std::size_t index, std::array<char, 32>& scratch) const {
  if (numbers_ == nullptr) return texts_[size_ == 1 ? 0 : index];
  // The shortest text that reads back as the same double ("20", "101.325",
  // "1e+22", "nan"); 32 characters hold any double's.
  const auto result = std::to_chars(scratch.data(), scratch.data() + scratch.size(),
                                    NumberAt(index));
  return {scratch.data(), static_cast<std::size_t>(result.ptr - scratch.data())};
}

}  // namespace aerimon::python
