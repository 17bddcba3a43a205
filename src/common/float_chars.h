// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Floating-point text conversions with std::to_chars' and std::from_chars'
// exact results, for every standard library the engine is built with.
//
// The C++ library of the WebAssembly build (libc++ 13) has neither the
// floating-point overloads of to_chars/from_chars nor std::bit_cast. There
// the C library stands in: its printf rounds "%.*e" correctly from the exact
// binary value, and strtod reads correctly rounded; the range cases are
// mapped onto from_chars' answers, so callers see one behaviour.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace aerimon {

// d.ddd...e[+-]xx with `precision` digits after the point, correctly
// rounded from the exact binary value (ties to even), as
// std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision);
std::to_chars_result ScientificChars(char* first, char* last, float value, int precision);

// The correctly rounded double of a decimal text made of an optional '-',
// digits with at most one '.', and an optional exponent, as
// std::from_chars(first, last, value) reads it: result_out_of_range (value
// unchanged) where the magnitude overflows or a nonzero number underflows to
// zero; a result in the subnormal range is a value.
std::from_chars_result DecimalToDouble(const char* first, const char* last, double& value);

// The object representation of a value as another type of the same size.
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                std::is_trivially_copyable_v<To>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace aerimon
