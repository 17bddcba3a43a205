// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/format_num.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace aerimon {
namespace {

// The layout a pattern asks for.
struct Pattern {
  std::string_view text;
  int minIntegerDigits = 0;  // '0' placeholders before the point
  int decimals = 0;          // placeholders after the point
  int optionalDecimals = 0;  // trailing '#' after the point, dropped when zero
};

Pattern ReadPattern(std::string_view text) {
  Pattern p;
  p.text = text;
  bool afterPoint = false;
  for (char c : text) {
    if (c == '.') {
      afterPoint = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++p.decimals;
        p.optionalDecimals = c == '#' ? p.optionalDecimals + 1 : 0;
      } else if (c == '0') {
        ++p.minIntegerDigits;
      }
    }
  }
  return p;
}

// A non-negative decimal value as a digit string and the power of ten of
// its first digit: value = 0.d1d2d3... * 10^(pointPos), i.e. pointPos digits
// stand before the point (pointPos may be <= 0 or beyond the digits).
struct Decimal {
  char digits[32];
  int count = 0;
  int pointPos = 0;
};

// First the value's own significant digits, correctly rounded from the
// binary value (to_chars), as the display precision of its type.
template <typename T>
Decimal SignificantDigits(T magnitude, int significant) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                               significant - 1);
  Decimal d;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  // p points at 'e'; the text has no terminating NUL.
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  d.pointPos = exponent + 1;
  return d;
}

// Rounds the digits to `decimals` places after the point, halves away from
// zero, and writes the result through the pattern.
std::string Render(Decimal d, bool negative, const Pattern& pattern) {
  // Number of digits kept: those before the point plus `decimals` after.
  const int keep = d.pointPos + pattern.decimals;
  if (keep < d.count) {
    bool roundUp = keep >= 0 && d.digits[keep] >= '5';
    if (keep < 0) roundUp = false;
    d.count = keep < 0 ? 0 : keep;
    if (roundUp) {
      int i = d.count - 1;
      while (i >= 0 && d.digits[i] == '9') {
        d.digits[i] = '0';
        --i;
      }
      if (i >= 0) {
        ++d.digits[i];
      } else {
        // Carry out of the first digit (9.995 -> 10.00), or a first kept
        // place that was all rounding (0.006 at two decimals -> 0.01).
        for (int j = d.count; j > 0; --j) d.digits[j] = d.digits[j - 1];
        d.digits[0] = '1';
        ++d.count;
        ++d.pointPos;
      }
    }
  }
  // Digit k of the value (k = 0 is the first integer place when pointPos>0).
  auto digitAt = [&](int k) -> char { return k >= 0 && k < d.count ? d.digits[k] : '0'; };

  bool allZero = true;
  for (int i = 0; i < d.count; ++i) allZero = allZero && d.digits[i] == '0';

  std::string out;
  out.reserve(pattern.text.size() + (d.pointPos > 0 ? d.pointPos : 0) + 2);
  // A value that rounds to zero is written without its sign.
  if (negative && !allZero) out.push_back('-');

  int fractionWritten = 0;
  int fractionLength = pattern.decimals;
  if (pattern.optionalDecimals > 0) {
    // Trailing optional places are dropped where their digit is zero.
    int trim = 0;
    while (trim < pattern.optionalDecimals &&
           digitAt(d.pointPos + pattern.decimals - 1 - trim) == '0') {
      ++trim;
    }
    fractionLength -= trim;
  }
  bool integerWritten = false;
  bool afterPoint = false;
  auto writeInteger = [&] {
    if (integerWritten) return;
    integerWritten = true;
    const int integerDigits = d.pointPos > 0 ? d.pointPos : 0;
    for (int i = integerDigits; i < pattern.minIntegerDigits; ++i) out.push_back('0');
    for (int k = 0; k < integerDigits; ++k) out.push_back(digitAt(k));
  };
  for (char c : pattern.text) {
    if (c == '.') {
      writeInteger();
      afterPoint = true;
      out.push_back('.');
    } else if (c == '0' || c == '#') {
      if (!afterPoint) {
        writeInteger();
      } else if (fractionWritten < fractionLength) {
        out.push_back(digitAt(d.pointPos + fractionWritten));
        ++fractionWritten;
      }
    } else {
      out.push_back(c);
    }
  }
  writeInteger();
  return out;
}

template <typename T>
std::string Format(T value, std::string_view patternText, int significant) {
  // Callers check their values first; a non-finite one gets the missing-value
  // marker rather than digits.
  if (!std::isfinite(value)) return " *******";
  const Pattern pattern = ReadPattern(patternText);
  const bool negative = std::signbit(value);
  const T magnitude = negative ? -value : value;
  Decimal d;
  if (magnitude == 0) {
    d.count = 0;
    d.pointPos = 0;
  } else {
    d = SignificantDigits(magnitude, significant);
  }
  return Render(d, negative, pattern);
}

}  // namespace

std::string FormatNum(double value, std::string_view pattern) { return Format(value, pattern, 15); }

std::string FormatNum(float value, std::string_view pattern) { return Format(value, pattern, 7); }

}  // namespace aerimon
