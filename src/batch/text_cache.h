// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small direct-mapped memo of a pure function of a short text.
//
// The batch tool's typed values repeat (a column of temperatures holds a few
// hundred different texts over any number of rows), and turning one into a
// bar position runs the full number formatting. Remembering the last result
// per slot gives the very same value at the cost of a hash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace aerimon::cli {

template <typename Value, std::size_t kSlots>
class TextCache {
 public:
  // The value of compute(key), remembered for the next call with this key.
  // Keys longer than a slot holds are computed every time.
  template <typename Compute>
  Value Get(std::string_view key, Compute&& compute) {
    if (key.size() > kMaxKey) return compute(key);
    Entry& entry = entries_[Hash(key) % kSlots];
    if (!entry.used || std::string_view(entry.key, entry.length) != key) {
      entry.value = compute(key);
      std::memcpy(entry.key, key.data(), key.size());
      entry.length = static_cast<std::uint8_t>(key.size());
      entry.used = true;
    }
    return entry.value;
  }

 private:
  static constexpr std::size_t kMaxKey = 22;

  struct Entry {
    char key[kMaxKey];
    std::uint8_t length = 0;
    bool used = false;
    Value value{};
  };

  static std::size_t Hash(std::string_view key) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }

  std::array<Entry, kSlots> entries_{};
};

}  // namespace aerimon::cli
