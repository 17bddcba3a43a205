// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "common/inline_text.h"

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

// A display pattern read once, for the callers that write the same pattern
// many times. Literal text, the integer placeholders, the point and the
// decimal placeholders are found here; FormatNumTo then only writes digits.
class NumberPattern {
 public:
  constexpr explicit NumberPattern(std::string_view text) : text_(text) {
    bool afterPoint = false;
    bool digitsStarted = false;
    simple_ = true;
    for (char c : text) {
      if (c == '.') {
        if (afterPoint) simple_ = false;  // a second point is a literal after the fraction
        afterPoint = true;
        digitsStarted = true;
      } else if (c == '0' || c == '#') {
        digitsStarted = true;
        if (afterPoint) {
          ++decimals_;
          optionalDecimals_ = c == '#' ? optionalDecimals_ + 1 : 0;
          if (c == '#') simple_ = false;
        } else if (c == '0') {
          ++minIntegerDigits_;
        }
      } else if (digitsStarted) {
        simple_ = false;  // a literal among or after the digits
      } else {
        ++prefixLength_;
      }
    }
    hasPoint_ = afterPoint;
  }

  constexpr std::string_view text() const { return text_; }
  constexpr int decimals() const { return decimals_; }
  constexpr int minIntegerDigits() const { return minIntegerDigits_; }
  constexpr int optionalDecimals() const { return optionalDecimals_; }
  // Literal characters first, then only placeholders and at most one point,
  // no optional decimals: the form every display of the program has.
  constexpr bool simple() const { return simple_; }
  constexpr bool hasPoint() const { return hasPoint_; }
  constexpr std::string_view prefix() const { return text_.substr(0, prefixLength_); }

  // The longest text FormatNum can write through this pattern: a sign, the
  // pattern's characters and every integer digit of the largest finite
  // value (309 for a double, 39 for a float).
  constexpr std::size_t MaxLength(bool singlePrecision) const {
    return 1 + text_.size() + (singlePrecision ? 39 : 309);
  }

 private:
  std::string_view text_;
  int decimals_ = 0;
  int minIntegerDigits_ = 0;
  int optionalDecimals_ = 0;
  int prefixLength_ = 0;
  bool simple_ = true;
  bool hasPoint_ = false;
};

// FormatNum(value, pattern.text()) written to `out`, which has room for
// pattern.MaxLength(...) characters; gives the number of characters written.
std::size_t FormatNumTo(char* out, double value, const NumberPattern& pattern);
std::size_t FormatNumTo(char* out, float value, const NumberPattern& pattern);

// The same into an inline text. Where the text's capacity is below the
// pattern's MaxLength, the value is written to a buffer of that length
// first, and a result longer than the capacity is refused (std::length_error):
// the caller sizes the text for the values it formats.
template <std::size_t Capacity, typename Number>
void FormatNumInto(InlineText<Capacity>& text, Number value, const NumberPattern& pattern) {
  constexpr bool kSingle = sizeof(Number) == sizeof(float);
  if (Capacity >= pattern.MaxLength(kSingle)) {
    text.resize(FormatNumTo(text.buffer(), value, pattern));
  } else if (pattern.text().size() <= 64) {
    char written[1 + 64 + 309];
    text.assign(std::string_view(written, FormatNumTo(written, value, pattern)));
  } else {
    text.assign(FormatNum(value, pattern.text()));
  }
}

// The value as a display with `decimals` places shows it, as an integer:
// the shown number times 10^decimals, without its sign (FormatNum's rule:
// 15 or 7 significant digits, then halves away from zero). False where the
// value is not finite or the shown integer does not fit in 53 bits; `shown`
// is then unset. So 51.021088f with 2 decimals gives 5102.
bool ShownScaledInteger(float value, int decimals, unsigned long long& shown);
bool ShownScaledInteger(double value, int decimals, unsigned long long& shown);

}  // namespace aerimon
