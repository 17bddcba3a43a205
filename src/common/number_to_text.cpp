// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/number_to_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/float_chars.h"

namespace aerimon {

std::string NumberToText(double value) {
  // ValText never gives a non-finite value; answer something readable anyway.
  if (!std::isfinite(value) || value == 0) return "0";

  char buf[64];
  const auto r = ScientificChars(buf, buf + sizeof buf, std::fabs(value), 14);
  // buf holds d.dddddddddddddde[+-]xx: collect the digits and the exponent
  // of the first digit, after the rounding to 15 significant digits.
  char digits[16];
  int count = 0;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;  // the text has no terminating NUL
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  std::string out;
  out.reserve(24);
  if (value < 0) out.push_back('-');
  if (exponent >= 15 || exponent < -5) {
    // Very large and very small magnitudes: mantissa and exponent, in a form
    // that ValText reads back (1E+15, 1.5E-07).
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits + 1, digits + count);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, digits + count);
  } else {
    const int integerDigits = exponent + 1;
    for (int k = 0; k < integerDigits; ++k) out.push_back(k < count ? digits[k] : '0');
    if (count > integerDigits) {
      out.push_back('.');
      out.append(digits + integerDigits, digits + count);
    }
  }
  return out;
}

}  // namespace aerimon
