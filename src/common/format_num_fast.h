// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The integer route of FormatNum, inline so that a caller with a fixed
// pattern has it compiled for that pattern. Used through FormatNumInto and
// FormatNumTo (common/format_num.h); everything here is an implementation
// detail of those.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/float_chars.h"
#include "common/number_pattern.h"

namespace aerimon::format_detail {

using Wide = unsigned __int128;

// 10^0 .. 10^22, exact.
inline constexpr auto kPowersOfTen = [] {
  std::array<Wide, 23> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Below 0.4 * 10^-decimals a value shows as 0 at that many decimals, with
// room to spare for the rounding to significant digits first.
inline constexpr std::array<double, 19> kZeroBelow = {
    0.4,    0.04,   0.004,  4e-4,   4e-5,   4e-6,   4e-7,   4e-8,   4e-9,  4e-10,
    4e-11,  4e-12,  4e-13,  4e-14,  4e-15,  4e-16,  4e-17,  4e-18,  4e-19};

inline constexpr std::string_view kNoValueMarker = " *******";

// The value as mantissa * 2^exponent with an integer mantissa.
struct Binary {
  std::uint64_t mantissa;
  int exponent;
};
inline Binary Decompose(double v) {
  const auto bits = BitCast<std::uint64_t>(v);
  const int biased = static_cast<int>(bits >> 52);  // sign bit is 0 here
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}
inline Binary Decompose(float v) {
  const auto bits = BitCast<std::uint32_t>(v);
  const int biased = static_cast<int>(bits >> 23);
  const std::uint32_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
  if (biased == 0) return {fraction, -149};
  return {fraction | (std::uint32_t{1} << 23), biased - 150};
}

// 10^0 .. 10^19 in 64 bits.
inline constexpr auto kSmallPowersOfTen = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// value / 10^k, halves away from zero, for 1 <= k <= 15 (value < 10^15):
// each division by a constant, which compiles to a multiplication.
template <int K>
std::uint64_t DivideHalfUp(std::uint64_t value) {
  constexpr std::uint64_t kUnit = kSmallPowersOfTen[K];
  return (value + kUnit / 2) / kUnit;
}
[[gnu::always_inline]] inline std::uint64_t DivideByPowerOfTenHalfUp(std::uint64_t value, int k) {
  switch (k) {
    case 1: return DivideHalfUp<1>(value);
    case 2: return DivideHalfUp<2>(value);
    case 3: return DivideHalfUp<3>(value);
    case 4: return DivideHalfUp<4>(value);
    case 5: return DivideHalfUp<5>(value);
    case 6: return DivideHalfUp<6>(value);
    case 7: return DivideHalfUp<7>(value);
    case 8: return DivideHalfUp<8>(value);
    case 9: return DivideHalfUp<9>(value);
    case 10: return DivideHalfUp<10>(value);
    case 11: return DivideHalfUp<11>(value);
    case 12: return DivideHalfUp<12>(value);
    case 13: return DivideHalfUp<13>(value);
    case 14: return DivideHalfUp<14>(value);
    default: return DivideHalfUp<15>(value);
  }
}

// The shown value times 10^decimals as one integer, by the same exact integer
// arithmetic as RoundedDigitsByIntegers but without writing digits: the 15
// (or 7) significant digits rounded ties to even from the exact binary value,
// then rounded to `decimals` places, halves away from zero. False where the
// result would not fit in 64 bits or the magnitude is outside the range the
// 128-bit scaling covers; the caller then takes the digit-string route.
template <typename T>
[[gnu::always_inline]] inline bool ScaledByIntegers(T magnitude, int significant, int decimals, std::uint64_t& shown) {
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
  // Well away from a half of the last decimal, the shown integer is the
  // value times 10^decimals rounded to the nearest: the rounding to
  // significant digits moves the value by at most 5e-15 of itself (7 digits:
  // 5e-7) and the multiplication by at most 1.2e-16, so neither can carry it
  // across a half that lies further off than 1e-14 (1e-6) of the product.
  // The difference of the product and its floor is exact. Near a half the
  // exact route below decides.
  if (magnitude < 1e6 && decimals <= 8) {
    const double y = static_cast<double>(magnitude) * static_cast<double>(kSmallPowersOfTen[decimals]);
    const double whole = std::floor(y);
    const double fraction = y - whole;
    const double margin = y * (sizeof(T) == sizeof(float) ? 1e-6 : 1e-14);
    if (std::fabs(fraction - 0.5) > margin) {
      shown = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
      return true;
    }
  }
  const Binary b = Decompose(magnitude);
  if constexpr (sizeof(T) == sizeof(double)) {
    // A double that is a multiple of 2^-10 below 10^5 (a dew-point candidate,
    // a whole number) is exactly a decimal of at most 5 + 10 digits, so its
    // 15 significant digits are the value itself: it only needs the rounding
    // to `decimals` places, halves away from zero, of odd * 2^exponent.
    const int zeros = std::countr_zero(b.mantissa);
    const int exponent = b.exponent + zeros;
    if (exponent >= -10 && exponent <= 16 && magnitude < 1e5 && decimals <= 10) {
      const std::uint64_t odd = b.mantissa >> zeros;
      const std::uint64_t scaled = odd * kSmallPowersOfTen[decimals];  // below 10^8 * 10^10
      if (exponent >= 0) {
        shown = scaled << exponent;
      } else {
        shown = (scaled + (std::uint64_t{1} << (-exponent - 1))) >> -exponent;
      }
      return true;
    }
  }
  if (b.exponent > 0 || b.exponent < -126) return false;
  const int top = 63 - std::countl_zero(b.mantissa) + b.exponent;
  int decimalExponent = (top * 78913) >> 18;  // floor(top * log10 2), at most one too small
  const auto upper = static_cast<std::uint64_t>(kPowersOfTen[significant]);
  const int shift = -b.exponent;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int scale = significant - 1 - decimalExponent;
    if (scale < 0 || scale > 22) return false;
    const Wide product = scale <= 19 ? static_cast<Wide>(b.mantissa) * kSmallPowersOfTen[scale]
                                     : static_cast<Wide>(b.mantissa) * kPowersOfTen[scale];
    Wide q;
    if (shift < 64 && (product >> 64) == 0) {
      // Most displays: the scaled value fits 64 bits.
      const auto narrow = static_cast<std::uint64_t>(product);
      std::uint64_t whole = narrow >> shift;
      if (shift > 0) {
        const std::uint64_t rest = narrow & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
      }
      q = whole;
    } else {
      q = product >> shift;
      if (shift > 0 && shift < 64) {
        // The part shifted out still fits 64 bits.
        const std::uint64_t rest =
            static_cast<std::uint64_t>(product) & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
      } else if (shift > 0) {
        const Wide rest = product - (q << shift);
        const Wide half = Wide{1} << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
      }
    }
    std::uint64_t digits = static_cast<std::uint64_t>(q);
    int exponent = decimalExponent;
    if (q >= upper) {
      // Exactly 10^significant: the rounding carried into a new first digit,
      // which the next exponent gives as 10^(significant-1). Anything above
      // it means the estimate was one too small.
      if (q != upper) {
        ++decimalExponent;  // the estimate was one too small
        continue;
      }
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
      shown = DivideByPowerOfTenHalfUp(digits, significant - keep);
    }
    return true;
  }
  return false;
}

// "00" to "99".
inline constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The shown integer through a simple pattern with `Decimals` places: sign,
// literal prefix, the integer digits (at least the pattern's '0' places),
// the point, the decimals. Written backwards into a scratch buffer, then
// copied as one block of kRenderedRoom characters: `out` has room for them.
inline constexpr std::size_t kRenderedRoom = 48;

template <int Decimals>
[[gnu::always_inline]] inline std::size_t RenderFixed(char* out, std::uint64_t shown, bool negative,
                        const NumberPattern& pattern) {
  char scratch[2 * kRenderedRoom];
  char* const end = scratch + kRenderedRoom;
  char* d = end;
  std::uint64_t rest = shown;
  // Two digits per division where there are two to write.
  for (int i = 0; i + 1 < Decimals; i += 2) {
    const std::uint64_t upper = rest / 100;
    const auto pair = static_cast<std::size_t>(rest - upper * 100);
    d -= 2;
    d[0] = kDigitPairs[2 * pair];
    d[1] = kDigitPairs[2 * pair + 1];
    rest = upper;
  }
  if constexpr (Decimals % 2 == 1) {
    const std::uint64_t upper = rest / 10;
    *--d = static_cast<char>('0' + (rest - upper * 10));
    rest = upper;
  }
  if (pattern.hasPoint()) *--d = '.';
  int integerDigits = 0;
  for (; rest >= 100; integerDigits += 2) {
    const std::uint64_t upper = rest / 100;
    const auto pair = static_cast<std::size_t>(rest - upper * 100);
    d -= 2;
    d[0] = kDigitPairs[2 * pair];
    d[1] = kDigitPairs[2 * pair + 1];
    rest = upper;
  }
  if (rest >= 10) {
    d -= 2;
    d[0] = kDigitPairs[2 * rest];
    d[1] = kDigitPairs[2 * rest + 1];
    integerDigits += 2;
  } else if (rest > 0) {
    *--d = static_cast<char>('0' + rest);
    ++integerDigits;
  }
  for (; integerDigits < pattern.minIntegerDigits(); ++integerDigits) *--d = '0';
  const std::string_view prefix = pattern.prefix();
  for (std::size_t i = prefix.size(); i-- > 0;) *--d = prefix[i];
  // A value that rounds to zero is written without its sign.
  if (negative && shown != 0) *--d = '-';
  __builtin_memcpy(out, d, kRenderedRoom);
  return static_cast<std::size_t>(end - d);
}

// Natively every caller has the renderer compiled in for its pattern. The
// page's module is downloaded: there the compiler chooses where to put it
// inline, and the callers it leaves out share one copy (the module 6 KB
// smaller compressed, the engine's loop in it as fast).
#if defined(__EMSCRIPTEN__)
inline
#else
[[gnu::always_inline]] inline
#endif
std::size_t RenderSimple(char* out, std::uint64_t shown, bool negative,
                         const NumberPattern& pattern) {
  switch (pattern.decimals()) {
    case 0: return RenderFixed<0>(out, shown, negative, pattern);
    case 1: return RenderFixed<1>(out, shown, negative, pattern);
    case 2: return RenderFixed<2>(out, shown, negative, pattern);
    case 3: return RenderFixed<3>(out, shown, negative, pattern);
    case 4: return RenderFixed<4>(out, shown, negative, pattern);
    case 5: return RenderFixed<5>(out, shown, negative, pattern);
    case 6: return RenderFixed<6>(out, shown, negative, pattern);
    case 7: return RenderFixed<7>(out, shown, negative, pattern);
    case 8: return RenderFixed<8>(out, shown, negative, pattern);
    case 9: return RenderFixed<9>(out, shown, negative, pattern);
    case 10: return RenderFixed<10>(out, shown, negative, pattern);
    case 11: return RenderFixed<11>(out, shown, negative, pattern);
    case 12: return RenderFixed<12>(out, shown, negative, pattern);
    case 13: return RenderFixed<13>(out, shown, negative, pattern);
    case 14: return RenderFixed<14>(out, shown, negative, pattern);
    case 15: return RenderFixed<15>(out, shown, negative, pattern);
    case 16: return RenderFixed<16>(out, shown, negative, pattern);
    case 17: return RenderFixed<17>(out, shown, negative, pattern);
    default: return RenderFixed<18>(out, shown, negative, pattern);
  }
}

// The integer route for one value through one pattern: gives false, having
// written nothing, where the pattern is not of the simple form or the value
// is not finite or out of the route's range; FormatNumTo then takes the
// digit-string route. `out` has room for kRenderedRoom characters, and the pattern is at most
// 24 characters long.
template <typename T>
[[gnu::always_inline]] inline bool TryFormatByIntegers(char* out, std::size_t& length, T value,
                                const NumberPattern& pattern) {
  if (!pattern.simple() || pattern.text().size() > 24 || !std::isfinite(value)) return false;
  const bool negative = std::signbit(value);
  std::uint64_t shown;
  if (!ScaledByIntegers(negative ? -value : value, sizeof(T) == sizeof(float) ? 7 : 15,
                        pattern.decimals(), shown)) {
    return false;
  }
  length = RenderSimple(out, shown, negative, pattern);
  return true;
}

}  // namespace aerimon::format_detail
