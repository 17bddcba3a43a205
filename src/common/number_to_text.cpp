// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/number_to_text.h"

#include <cmath>
#include <cstdlib>

#include "common/significant_digits.h"

namespace aerimon {

std::string NumberToText(double value) {
  // ValText never gives a non-finite value; answer something readable anyway.
  if (!std::isfinite(value) || value == 0) return "0";

  // The digits and the exponent of the first digit, after the rounding to
  // 15 significant digits.
  const detail::SignificantDigits significant = detail::SignificantDigitsOf(std::fabs(value), 15);
  const char* digits = significant.digits;
  const int exponent = significant.exponent;
  int count = significant.count;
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
