// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Remembers the values of a pure function, for every thread at once: the one
// way the calculator keeps a value instead of computing it again. Each memo
// lives in the .cpp file of the function it remembers.
//
// A slot is claimed by the first thread that needs its value, filled, then
// published; from then on every thread reads it without a lock. A thread
// that finds a slot being filled waits for it (the functions remembered take
// microseconds). So each value is computed at most once, and what a caller
// gets is always exactly what the function gives.
//
//   Memo<Value, Slots>           keyed by a small index, 0 <= index < Slots
//   TextMemo<Value, Slots, Key>  keyed by a text of at most Key bytes: the
//                                first Slots * 3 / 4 distinct texts are kept
//                                (a repeated one is never computed again),
//                                later new ones are computed every time, so
//                                memory stays at the table's fixed size.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>
#include <type_traits>

#include "common/float_chars.h"

namespace aerimon {

namespace memo_detail {

enum : std::uint8_t { kEmpty = 0, kFilling = 1, kReady = 2 };

// Claims an empty slot for the calling thread: true where this thread is to
// fill it; false once it is ready (filled by this or another thread).
inline bool ClaimOrAwait(std::atomic<std::uint8_t>& state) {
  std::uint8_t seen = state.load(std::memory_order_acquire);
  while (true) {
    if (seen == kReady) return false;
    if (seen == kEmpty &&
        state.compare_exchange_weak(seen, kFilling, std::memory_order_acquire)) {
      return true;
    }
    if (seen == kFilling) {
      std::this_thread::yield();
      seen = state.load(std::memory_order_acquire);
    }
  }
}

// The bytes [from, from + n) of a text as one number, n <= 8, read in at
// most two loads that stay inside the text (overlapping where n is not a
// power of two). Two texts of the same length give the same number only where
// their bytes are the same.
inline std::uint64_t Word(const char* from, std::size_t n) {
  if (n >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, from, 4);
    std::memcpy(&high, from + n - 4, 4);
    return low | (std::uint64_t{high} << 32);
  }
  if (n == 0) return 0;
  const auto byte = [from](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(from[i])}; };
  return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

// What a text is looked up by: its first eight bytes as one number (all of
// it for a text of up to eight bytes, so that a short text is compared
// without reading it again), and a hash of the whole.
struct Digest {
  std::uint64_t head;
  std::uint32_t hash;
};

inline Digest DigestOf(std::string_view text) {
  constexpr unsigned __int128 kMultiplier = 0x9e3779b97f4a7c15ULL;
  auto mix = [](std::uint64_t state, std::uint64_t word) {
    const unsigned __int128 product = (state ^ word) * kMultiplier;
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
  };
  const std::size_t n = text.size();
  const std::uint64_t head = Word(text.data(), n < 8 ? n : 8);
  std::uint64_t h = mix(n, head);
  for (std::size_t i = 8; i < n; i += 8) h = mix(h, Word(text.data() + i, n - i < 8 ? n - i : 8));
  return {head, static_cast<std::uint32_t>(h)};
}

}  // namespace memo_detail

template <typename Value, std::size_t Slots>
class Memo {
 public:
  // compute() for the slot `index`, computed on the first call for it.
  template <typename Compute>
  const Value& Get(std::size_t index, Compute&& compute) {
    std::atomic<std::uint8_t>& state = states_[index];
    if (state.load(std::memory_order_acquire) != memo_detail::kReady &&
        memo_detail::ClaimOrAwait(state)) {
      values_[index] = compute();
      state.store(memo_detail::kReady, std::memory_order_release);
    }
    return values_[index];
  }

 private:
  std::array<std::atomic<std::uint8_t>, Slots> states_{};
  std::array<Value, Slots> values_{};
};

// Doubles need no state of their own: a slot holds the value's bits once it
// is known and 0 before. Two threads that find it empty both compute the
// same bits, so slots may be filled in any order. A value whose bits are 0
// (+0.0) is simply computed every time.
template <std::size_t Slots>
class Memo<double, Slots> {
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

template <typename Value, std::size_t Slots, std::size_t KeyBytes>
class TextMemo {
  static_assert(Slots >= 4 && (Slots & (Slots - 1)) == 0, "a power of two");
  static_assert(KeyBytes <= 255);

 public:
  // compute(key) for the text `key`, computed on the first call for it
  // while the table has room; a key longer than KeyBytes is computed every
  // time.
  template <typename Compute>
  Value Get(std::string_view key, Compute&& compute) {
    if (key.size() > KeyBytes) return Uncached(key, compute);
    const memo_detail::Digest digest = memo_detail::DigestOf(key);
    // The usual case, a text that is known, takes only loads: probe until
    // the text or a slot that is not yet ready.
    std::size_t i = digest.hash & (Slots - 1);
    while (slots_[i].state.load(std::memory_order_acquire) == memo_detail::kReady) {
      if (slots_[i].Holds(digest, key)) return slots_[i].value;
      i = (i + 1) & (Slots - 1);
    }
    return Insert(i, digest, key, compute);
  }

 private:
  // Apart from the lookup, so that the lookup is a short function that only
  // loads.
  template <typename Compute>
  [[gnu::noinline]] static Value Uncached(std::string_view key, Compute& compute) {
    return compute(key);
  }

  // From the first slot of the probe that was not ready: claim it or wait
  // for it, and go on probing.
  template <typename Compute>
  [[gnu::noinline]] Value Insert(std::size_t i, const memo_detail::Digest& digest,
                                 std::string_view key, Compute& compute) {
    for (;; i = (i + 1) & (Slots - 1)) {
      Slot& slot = slots_[i];
      if (slot.state.load(std::memory_order_acquire) == memo_detail::kReady) {
        if (slot.Holds(digest, key)) return slot.value;
        continue;
      }
      // An empty slot ends the probe: the key is not in the table. Only a
      // thread that has taken one of the table's places may fill it.
      if (used_.load(std::memory_order_relaxed) >= kPlaces) return compute(key);
      if (memo_detail::ClaimOrAwait(slot.state)) {
        if (used_.fetch_add(1, std::memory_order_relaxed) >= kPlaces) {
          // Another thread took the last place meanwhile: leave the slot
          // empty again for probes that pass it.
          used_.fetch_sub(1, std::memory_order_relaxed);
          slot.state.store(memo_detail::kEmpty, std::memory_order_release);
          return compute(key);
        }
        slot.value = compute(key);
        slot.head = digest.head;
        slot.hash = digest.hash;
        slot.length = static_cast<std::uint8_t>(key.size());
        std::memcpy(slot.key, key.data(), key.size());
        slot.state.store(memo_detail::kReady, std::memory_order_release);
        return slot.value;
      }
      // Filled meanwhile by another thread, perhaps with this very key.
      if (slot.Holds(digest, key)) return slot.value;
    }
  }

  // Three quarters of the slots at most, so that a probe stays short and
  // always ends at an empty slot.
  static constexpr std::size_t kPlaces = Slots / 4 * 3;

  struct Slot {
    std::atomic<std::uint8_t> state{memo_detail::kEmpty};
    std::uint8_t length = 0;
    std::uint32_t hash = 0;
    std::uint64_t head = 0;
    char key[KeyBytes];
    Value value{};
    bool Holds(const memo_detail::Digest& d, std::string_view k) const {
      return head == d.head && hash == d.hash && length == k.size() &&
             (k.size() <= 8 || std::memcmp(key + 8, k.data() + 8, k.size() - 8) == 0);
    }
  };

  std::array<Slot, Slots> slots_{};
  std::atomic<std::size_t> used_{0};
};

}  // namespace aerimon
