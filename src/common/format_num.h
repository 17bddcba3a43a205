// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/format_num_fast.h"
#include "common/inline_text.h"
#include "common/number_pattern.h"

namespace aerimon {

// Writes a number through a display pattern such as " 0.00", " ##0.0" or
// "###.0".
//
// '0' is a digit always written, '#' a digit written only where significant,
// '.' the decimal point; any other pattern character is copied as it stands.
// All integer digits of the value are written; the fraction has exactly as
// many digits as the pattern has placeholders after the point. The value is
// first turned into decimal digits (15 significant digits for a double, 7 for
// a float) and those digits are rounded to the pattern's decimals, halves away
// from zero. A negative value gets '-' ahead of the pattern's literal
// characters. A value that is not finite gives " *******".
//
// The overload is chosen by the precision in which the caller stores the
// value: a float formats from its 7 significant digits, a double from 15.
std::string FormatNum(double value, std::string_view pattern);
std::string FormatNum(float value, std::string_view pattern);

// FormatNum(value, pattern.text()) written to `out`, which has room for
// pattern.MaxLength(...) characters; gives the number of characters written.
std::size_t FormatNumTo(char* out, double value, const NumberPattern& pattern);
std::size_t FormatNumTo(char* out, float value, const NumberPattern& pattern);

// FormatNum(value, pattern.text()) written to `out`, which has room for
// `Room` characters (at least format_detail::kRenderedRoom); gives the
// number of characters written. Where Room is below the pattern's MaxLength,
// the value is written to a buffer of that length first, and a result longer
// than Room is refused (std::length_error): the caller sizes the room for
// the values it formats.
template <std::size_t Room, typename Number>
[[gnu::always_inline]] inline std::size_t FormatNumInRoom(char* out, Number value,
                                                          const NumberPattern& pattern) {
  constexpr bool kSingle = sizeof(Number) == sizeof(float);
  static_assert(Room >= format_detail::kRenderedRoom);
  std::size_t length;
  if (format_detail::TryFormatByIntegers(out, length, value, pattern)) return length;
  if (Room >= pattern.MaxLength(kSingle)) return FormatNumTo(out, value, pattern);
  if (pattern.text().size() > 64) {
    const std::string text = FormatNum(value, pattern.text());
    if (text.size() > Room) throw std::length_error("text longer than its display holds");
    __builtin_memcpy(out, text.data(), text.size());
    return text.size();
  }
  char written[1 + 64 + 309];
  length = FormatNumTo(written, value, pattern);
  if (length > Room) throw std::length_error("text longer than its display holds");
  __builtin_memcpy(out, written, length);
  return length;
}

// The same into an inline text.
template <std::size_t Capacity, typename Number>
[[gnu::always_inline]] inline void FormatNumInto(InlineText<Capacity>& text, Number value, const NumberPattern& pattern) {
  if constexpr (Capacity >= format_detail::kRenderedRoom) {
    text.resize(FormatNumInRoom<Capacity>(text.buffer(), value, pattern));
  } else {
    char room[format_detail::kRenderedRoom];
    const std::size_t length = FormatNumInRoom<sizeof room>(room, value, pattern);
    text.assign(std::string_view(room, length));
  }
}

// The display of a value whose shown integer (ShownScaledInteger, below) is
// known already: the same text as FormatNumInto of the value. `negative` is
// the value's sign. The pattern has the simple form and at most 24
// characters, and the text's capacity is at least 48.
template <std::size_t Capacity>
[[gnu::always_inline]] inline void FormatShownInto(InlineText<Capacity>& text,
                                                   unsigned long long shown, bool negative,
                                                   const NumberPattern& pattern) {
  static_assert(Capacity >= format_detail::kRenderedRoom);
  text.resize(format_detail::RenderSimple(text.buffer(), shown, negative, pattern));
}

// The value as a display with `decimals` places shows it, as an integer:
// the shown number times 10^decimals, without its sign (FormatNum's rule:
// 15 or 7 significant digits, then halves away from zero). False where the
// value is not finite or the shown integer does not fit in 53 bits; `shown`
// is then unset. So 51.021088f with 2 decimals gives 5102.
template <typename Number>
[[gnu::always_inline]] inline bool ShownScaledInteger(Number value, int decimals,
                                                      unsigned long long& shown) {
  static_assert(sizeof(Number) == sizeof(float) || sizeof(Number) == sizeof(double));
  if (!std::isfinite(value)) return false;
  std::uint64_t scaled;
  if (!format_detail::ScaledByIntegers(std::fabs(value), sizeof(Number) == sizeof(float) ? 7 : 15,
                                       decimals, scaled)) {
    return false;
  }
  if (scaled > (std::uint64_t{1} << 53)) return false;
  shown = scaled;
  return true;
}

}  // namespace aerimon
