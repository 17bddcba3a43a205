// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A short text held in place: a fixed buffer and a length, no allocation.
//
// The calculations produce a dozen captions per state; holding each in a
// buffer of its own, sized for the longest text that caption can have,
// keeps a state's texts free of allocations and of copies through the heap.
// It reads as a std::string_view wherever one is expected.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace aerimon {

template <std::size_t Capacity>
class InlineText {
  static_assert(Capacity > 0 && Capacity <= 0xFFFF);

 public:
  static constexpr std::size_t kCapacity = Capacity;

  InlineText() = default;
  // From any text: a literal, a std::string, a view. A text longer than the
  // capacity is refused, as std::string refuses one beyond its max_size.
  template <typename Text>
    requires std::convertible_to<const Text&, std::string_view> &&
             (!std::same_as<Text, InlineText>)
  InlineText(const Text& text) {  // NOLINT: converts like std::string
    assign(std::string_view(text));
  }

  void assign(std::string_view text) {
    if (text.size() > Capacity) throw std::length_error("text longer than its display holds");
    for (std::size_t i = 0; i < text.size(); ++i) chars_[i] = static_cast<unsigned char>(text[i]);
    size_ = static_cast<decltype(size_)>(text.size());
  }

  // Room to write into: at most Capacity characters, then set the length.
  char* buffer() { return reinterpret_cast<char*>(chars_); }
  void resize(std::size_t size) { size_ = static_cast<decltype(size_)>(size); }

  std::string_view view() const { return {data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }

  const char* data() const { return reinterpret_cast<const char*>(chars_); }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return static_cast<char>(chars_[i]); }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  bool starts_with(char c) const { return view().starts_with(c); }
  std::string_view substr(std::size_t pos, std::size_t count = std::string_view::npos) const {
    return view().substr(pos, count);
  }

  friend bool operator==(const InlineText& a, const InlineText& b) { return a.view() == b.view(); }
  template <typename Text>
    requires std::convertible_to<const Text&, std::string_view> &&
             (!std::same_as<Text, InlineText>)
  friend bool operator==(const InlineText& a, const Text& b) {
    return a.view() == std::string_view(b);
  }
  friend std::ostream& operator<<(std::ostream& os, const InlineText& t) { return os << t.view(); }

 private:
  // Only the first size_ characters are ever read; the rest is left
  // unwritten, so that making a text costs nothing for its capacity
  // (unsigned char: copying the unwritten part is well defined).
  unsigned char chars_[Capacity];
  // One byte of length where it suffices, so that a short text is a round 16
  // or 32 bytes to copy.
  std::conditional_t<(Capacity < 256), std::uint8_t, std::uint16_t> size_ = 0;
};

}  // namespace aerimon
