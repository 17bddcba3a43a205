// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/format_num.h"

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

using Wide = unsigned __int128;

// 10^0 .. 10^22, exact.
constexpr auto kPowersOfTen = [] {
  std::array<Wide, 23> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Below 0.4 * 10^-decimals a value shows as 0 at that many decimals, with
// room to spare for the rounding to significant digits first.
constexpr std::array<double, 19> kZeroBelow = {
    0.4,    0.04,   0.004,  4e-4,   4e-5,   4e-6,   4e-7,   4e-8,   4e-9,  4e-10,
    4e-11,  4e-12,  4e-13,  4e-14,  4e-15,  4e-16,  4e-17,  4e-18,  4e-19};

constexpr std::string_view kNoValueMarker = " *******";

// The value as mantissa * 2^exponent with an integer mantissa.
struct Binary {
  std::uint64_t mantissa;
  int exponent;
};
Binary Decompose(double v) {
  const auto bits = BitCast<std::uint64_t>(v);
  const int biased = static_cast<int>(bits >> 52);  // sign bit is 0 here
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}
Binary Decompose(float v) {
  const auto bits = BitCast<std::uint32_t>(v);
  const int biased = static_cast<int>(bits >> 23);
  const std::uint32_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
  if (biased == 0) return {fraction, -149};
  return {fraction | (std::uint32_t{1} << 23), biased - 150};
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

// The shown value times 10^decimals as one integer, by the same exact integer
// arithmetic as RoundedDigitsByIntegers but without writing digits: the 15
// (or 7) significant digits rounded ties to even from the exact binary value,
// then rounded to `decimals` places, halves away from zero. False where the
// result would not fit in 64 bits or the magnitude is outside the range the
// 128-bit scaling covers; the caller then takes the digit-string route.
template <typename T>
bool ScaledByIntegers(T magnitude, int significant, int decimals, std::uint64_t& shown) {
  if (magnitude == 0) {
    shown = 0;
    return true;
  }
  if (decimals > 18) return false;
  // Far below half a unit of the last decimal: 15 significant digits of it
  // still round to 0 there.
  if (magnitude < kZeroBelow[decimals]) {
    shown = 0;
    return true;
  }
  const Binary b = Decompose(magnitude);
  if (b.exponent > 0 || b.exponent < -126) return false;
  const int top = 63 - std::countl_zero(b.mantissa) + b.exponent;
  int decimalExponent = (top * 78913) >> 18;  // floor(top * log10 2), at most one too small
  const auto upper = static_cast<std::uint64_t>(kPowersOfTen[significant]);
  const int shift = -b.exponent;
  for (int attempt = 0; attempt < 2; ++attempt, ++decimalExponent) {
    const int scale = significant - 1 - decimalExponent;
    if (scale < 0 || scale > 22) return false;
    const Wide product = static_cast<Wide>(b.mantissa) * kPowersOfTen[scale];
    Wide q = product >> shift;
    if (shift > 0) {
      const Wide rest = product - (q << shift);
      const Wide half = Wide{1} << (shift - 1);
      if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }
    std::uint64_t digits = static_cast<std::uint64_t>(q);
    int exponent = decimalExponent;
    if (q >= upper) {
      // Exactly 10^significant: the rounding carried into a new first digit,
      // which the next exponent gives as 10^(significant-1). Anything above
      // it means the estimate was one too small.
      if (q != upper) continue;
      digits = upper / 10;
      ++exponent;
    }
    // digits * 10^(exponent - significant + 1) is the value's decimal form.
    const int keep = exponent + 1 + decimals;  // digits up to the last decimal
    if (keep >= significant) {
      const int zeros = keep - significant;
      if (zeros > 3) return false;  // keeps the result below 10^19
      shown = digits * static_cast<std::uint64_t>(kPowersOfTen[zeros]);
    } else if (keep < 0) {
      shown = 0;
    } else {
      const auto unit = static_cast<std::uint64_t>(kPowersOfTen[significant - keep]);
      shown = (digits + unit / 2) / unit;  // halves away from zero
    }
    return true;
  }
  return false;
}

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the shown integer through a simple pattern: sign, literal prefix,
// the integer digits (at least the pattern's '0' places), the point, the
// decimals.
std::size_t RenderSimple(char* out, std::uint64_t shown, bool negative,
                         const NumberPattern& pattern) {
  char digits[40];
  char* const end = digits + sizeof digits;
  char* d = end;
  std::uint64_t rest = shown;
  while (rest >= 100) {
    const std::uint64_t upper = rest / 100;
    const auto pair = static_cast<std::size_t>(rest - upper * 100);
    d -= 2;
    std::memcpy(d, &kDigitPairs[2 * pair], 2);
    rest = upper;
  }
  if (rest >= 10) {
    d -= 2;
    std::memcpy(d, &kDigitPairs[2 * static_cast<std::size_t>(rest)], 2);
  } else if (rest > 0) {
    *--d = static_cast<char>('0' + rest);
  }
  const int decimals = pattern.decimals();
  while (end - d < decimals) *--d = '0';
  int integerDigits = static_cast<int>(end - d) - decimals;
  while (integerDigits < pattern.minIntegerDigits()) {
    *--d = '0';
    ++integerDigits;
  }

  char* w = out;
  // A value that rounds to zero is written without its sign.
  if (negative && shown != 0) *w++ = '-';
  const std::string_view prefix = pattern.prefix();
  std::memcpy(w, prefix.data(), prefix.size());
  w += prefix.size();
  std::memcpy(w, d, static_cast<std::size_t>(integerDigits));
  w += integerDigits;
  if (pattern.hasPoint()) *w++ = '.';
  std::memcpy(w, end - decimals, static_cast<std::size_t>(decimals));
  return static_cast<std::size_t>(w + decimals - out);
}

template <typename T>
std::size_t WriteFormatted(char* out, T value, const NumberPattern& pattern, int significant) {
  if (!std::isfinite(value)) {
    std::memcpy(out, kNoValueMarker.data(), kNoValueMarker.size());
    return kNoValueMarker.size();
  }
  const bool negative = std::signbit(value);
  std::uint64_t shown;
  if (pattern.simple() &&
      ScaledByIntegers(negative ? -value : value, significant, pattern.decimals(), shown)) {
    return RenderSimple(out, shown, negative, pattern);
  }
  const std::string text = Format(value, pattern.text(), significant);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

template <typename T>
std::string FormatToString(T value, std::string_view patternText, int significant) {
  const NumberPattern pattern(patternText);
  if (!pattern.simple() || !std::isfinite(value)) return Format(value, patternText, significant);
  const bool negative = std::signbit(value);
  std::uint64_t shown;
  if (!ScaledByIntegers(negative ? -value : value, significant, pattern.decimals(), shown)) {
    return Format(value, patternText, significant);
  }
  // A sign, the pattern, and up to 20 digits of the shown integer.
  std::string out(1 + patternText.size() + 20, '\0');
  out.resize(RenderSimple(out.data(), shown, negative, pattern));
  return out;
}

template <typename T>
bool Shown(T value, int decimals, unsigned long long& shown) {
  if (!std::isfinite(value)) return false;
  std::uint64_t scaled;
  if (!ScaledByIntegers(std::fabs(value), sizeof(T) == sizeof(float) ? 7 : 15, decimals, scaled))
    return false;
  if (scaled > (std::uint64_t{1} << 53)) return false;
  shown = scaled;
  return true;
}

}  // namespace

std::string FormatNum(double value, std::string_view pattern) {
  return FormatToString(value, pattern, 15);
}

std::string FormatNum(float value, std::string_view pattern) {
  return FormatToString(value, pattern, 7);
}

std::size_t FormatNumTo(char* out, double value, const NumberPattern& pattern) {
  return WriteFormatted(out, value, pattern, 15);
}

std::size_t FormatNumTo(char* out, float value, const NumberPattern& pattern) {
  return WriteFormatted(out, value, pattern, 7);
}

bool ShownScaledInteger(float value, int decimals, unsigned long long& shown) {
  return Shown(value, decimals, shown);
}

bool ShownScaledInteger(double value, int decimals, unsigned long long& shown) {
  return Shown(value, decimals, shown);
}

}  // namespace aerimon
