// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string_view>

namespace aerimon {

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

}  // namespace aerimon
