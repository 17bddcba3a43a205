// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The significant digits of a number, correctly rounded (as std::to_chars
// gives them), for the conversions that write numbers as text (FormatNum,
// NumberToText).
#include <charconv>
#include <system_error>

#include "common/float_chars.h"

namespace aerimon::detail {

struct SignificantDigits {
  char digits[32];    // '0'..'9', no point, no exponent
  int count = 0;
  int exponent = 0;   // value = d1.d2d3... * 10^exponent
};

// A finite, non-negative `magnitude` rounded to `significant` digits (at
// most 17), correctly from its exact binary value, ties to even.
template <typename T>
SignificantDigits SignificantDigitsOf(T magnitude, int significant) {
  char buf[64];
  const auto r = ScientificChars(buf, buf + sizeof buf, magnitude, significant - 1);
  // buf holds d.ddd...e[+-]xx.
  SignificantDigits d;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  // p points at 'e'; the text has no terminating NUL.
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, d.exponent);
  return d;
}

}  // namespace aerimon::detail
