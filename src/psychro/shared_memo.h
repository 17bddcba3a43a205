// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Remembers the values of a pure function of a small index, for every thread
// at once.
//
// A slot holds the bits of its double once some thread has computed it, and
// 0 before. Since the function is pure, two threads that both find a slot
// empty compute the same bits, so slots may be filled in any order and read
// without a lock; what a caller gets is always exactly what the function
// gives. A value whose bits are 0 (+0.0) is simply computed every time.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/float_chars.h"

namespace aerimon::psychro {

template <std::size_t Slots>
class SharedMemo {
 public:
  template <typename Compute>
  double Get(std::size_t index, Compute&& compute) {
    std::atomic<std::uint64_t>& slot = slots_[index];
    const std::uint64_t known = slot.load(std::memory_order_relaxed);
    if (known != 0) return BitCast<double>(known);
    const double value = compute();
    slot.store(BitCast<std::uint64_t>(value), std::memory_order_relaxed);
    return value;
  }

 private:
  std::array<std::atomic<std::uint64_t>, Slots> slots_{};
};

}  // namespace aerimon::psychro
