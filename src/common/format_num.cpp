// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/format_num.h"

#include "common/format_num_fast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/float_chars.h"
#include "common/significant_digits.h"

namespace aerimon {
namespace {

using namespace format_detail;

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

// The value's significant digits by to_chars: correctly rounded from the
// exact binary value, ties to even.
template <typename T>
Decimal DigitsByToChars(T magnitude, int significant) {
  const detail::SignificantDigits s = detail::SignificantDigitsOf(magnitude, significant);
  Decimal d;
  std::copy_n(s.digits, s.count, d.digits);
  d.count = s.count;
  d.pointPos = s.exponent + 1;
  return d;
}

// The digits by exact integer arithmetic, for the magnitudes every display
// shows (to_chars with a precision costs several times more, and FormatNum
// runs a dozen times per state). The value m * 2^e is scaled by an exact
// power of ten in 128 bits and rounded once, ties to even, which gives the
// same significant digits as to_chars; those are then rounded to
// `decimals` places, halves away from zero, in one integer step. Returns
// false where the scaled value would not fit; the caller then takes
// to_chars.
template <typename T>
bool RoundedDigitsByIntegers(T magnitude, int significant, int decimals, Decimal& d) {
  const Binary b = Decompose(magnitude);
  if (b.exponent > 0 || b.exponent < -126) return false;
  // Position of the leading bit: 2^top <= magnitude < 2^(top+1).
  const int top = 63 - std::countl_zero(b.mantissa) + b.exponent;
  // floor(top * log10 2), exact for |top| < 1650; never above the decimal
  // exponent, and at most one below it.
  int decimalExponent = (top * 78913) >> 18;
  const auto upper = static_cast<std::uint64_t>(kPowersOfTen[significant]);
  const int shift = -b.exponent;
  for (int attempt = 0; attempt < 2; ++attempt, ++decimalExponent) {
    const int scale = significant - 1 - decimalExponent;
    // mantissa < 2^53 times 10^22 < 2^74 stays below 2^127.
    if (scale < 0 || scale > 22) return false;
    const Wide product = static_cast<Wide>(b.mantissa) * kPowersOfTen[scale];
    Wide q = product >> shift;
    if (shift > 0) {
      const Wide rest = product - (q << shift);
      const Wide half = Wide{1} << (shift - 1);
      if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }
    if (q >= upper) continue;  // the estimate was one too small
    // q holds the significant digits; value = q * 10^(decimalExponent-significant+1).
    auto digits = static_cast<std::uint64_t>(q);
    int count = significant;
    int pointPos = decimalExponent + 1;
    const int keep = pointPos + decimals;  // digits up to the last decimal
    if (keep < significant) {
      if (keep < 0) {
        digits = 0;
      } else {
        const auto unit = static_cast<std::uint64_t>(kPowersOfTen[significant - keep]);
        digits = (digits + unit / 2) / unit;  // halves away from zero
      }
      // digits now is the value times 10^decimals.
      count = 0;
      for (std::uint64_t rest = digits; rest != 0; rest /= 10) ++count;
      pointPos = count - decimals;
    }
    d.count = count;
    d.pointPos = pointPos;
    for (int i = count - 1; i >= 0; --i) {
      d.digits[i] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    return true;
  }
  return false;
}

// Rounds the digits to `decimals` places after the point, halves away from
// zero.
void RoundToDecimals(Decimal& d, int decimals) {
  // Number of digits kept: those before the point plus `decimals` after.
  const int keep = d.pointPos + decimals;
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
}

// Writes rounded digits through the pattern.
std::string Render(const Decimal& d, bool negative, const Pattern& pattern) {
  // Digit k of the value (k = 0 is the first integer place when pointPos>0).
  auto digitAt = [&](int k) -> char { return k >= 0 && k < d.count ? d.digits[k] : '0'; };

  bool allZero = true;
  for (int i = 0; i < d.count; ++i) allZero = allZero && d.digits[i] == '0';

  const int integerDigits = d.pointPos > 0 ? d.pointPos : 0;
  // Written through a pointer into a string of a safe length (short enough
  // for the small-string buffer in every display), then cut to size.
  std::string out(1 + pattern.text.size() + std::max(integerDigits, pattern.minIntegerDigits),
                  '\0');
  char* w = out.data();
  // A value that rounds to zero is written without its sign.
  if (negative && !allZero) *w++ = '-';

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
    for (int i = integerDigits; i < pattern.minIntegerDigits; ++i) *w++ = '0';
    for (int k = 0; k < integerDigits; ++k) *w++ = digitAt(k);
  };
  for (char c : pattern.text) {
    if (c == '.') {
      writeInteger();
      afterPoint = true;
      *w++ = '.';
    } else if (c == '0' || c == '#') {
      if (!afterPoint) {
        writeInteger();
      } else if (fractionWritten < fractionLength) {
        *w++ = digitAt(d.pointPos + fractionWritten);
        ++fractionWritten;
      }
    } else {
      *w++ = c;
    }
  }
  writeInteger();
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

template <typename T>
std::string Format(T value, std::string_view patternText, int significant) {
  // Callers check their values first; a non-finite one gets the missing-value
  // marker rather than digits.
  if (!std::isfinite(value)) return std::string(kNoValueMarker);
  const Pattern pattern = ReadPattern(patternText);
  const bool negative = std::signbit(value);
  const T magnitude = negative ? -value : value;
  Decimal d;
  if (magnitude == 0) {
    d.count = 0;
    d.pointPos = 0;
  } else if (!RoundedDigitsByIntegers(magnitude, significant, pattern.decimals, d)) {
    d = DigitsByToChars(magnitude, significant);
    RoundToDecimals(d, pattern.decimals);
  }
  return Render(d, negative, pattern);
}

template <typename T>
std::size_t WriteFormatted(char* out, T value, const NumberPattern& pattern) {
  char rendered[kRenderedRoom];
  std::size_t length;
  if (TryFormatByIntegers(rendered, length, value, pattern)) {
    std::memcpy(out, rendered, length);
    return length;
  }
  const std::string text = Format(value, pattern.text(), sizeof(T) == sizeof(float) ? 7 : 15);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

template <typename T>
std::string FormatToString(T value, std::string_view patternText, int significant) {
  const NumberPattern pattern(patternText);
  char rendered[kRenderedRoom];
  std::size_t length;
  if (TryFormatByIntegers(rendered, length, value, pattern)) return std::string(rendered, length);
  return Format(value, patternText, significant);
}


}  // namespace

std::string FormatNum(double value, std::string_view pattern) {
  return FormatToString(value, pattern, 15);
}

std::string FormatNum(float value, std::string_view pattern) {
  return FormatToString(value, pattern, 7);
}

std::size_t FormatNumTo(char* out, double value, const NumberPattern& pattern) {
  return WriteFormatted(out, value, pattern);
}

std::size_t FormatNumTo(char* out, float value, const NumberPattern& pattern) {
  return WriteFormatted(out, value, pattern);
}

}  // namespace aerimon
