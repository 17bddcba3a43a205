// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/val_text.h"

#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "common/float_chars.h"
#include "common/text_chars.h"

namespace aerimon {
namespace {

// The characters a number may have anywhere in it: blanks, tabs and line feeds.
bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Walks the text while skipping blanks wherever they stand, and remembers
// where the last character taken ends.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) { SkipBlanks(); }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void Take() {
    ++pos_;
    taken_ = pos_;
    SkipBlanks();
  }
  std::size_t TakenEnd() const { return taken_; }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t taken_ = 0;
};

// 10^0 .. 10^22: every one is exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

namespace detail {

double ReadLeadingNumber(std::string_view text, bool* overflowed) {
  *overflowed = false;
  Reader in(text);
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Take();
  }

  bool seenPoint = false;
  bool seenDigit = false;
  bool seenNonZero = false;
  // Decimal order of the first significant digit, counted from the point:
  // only needed to tell an overflow from an underflow.
  long long order = 0;
  // The significant digits as an integer, while they fit: most texts (the
  // pressure box, the captions read back) take the exact fast path below.
  std::uint64_t mantissa = 0;
  int mantissaDigits = 0;  // digits taken into it since the first non-zero
  int fractionDigits = 0;  // digits after the point, up to the last one taken
  bool mantissaExact = true;
  while (true) {
    const char c = in.Peek();
    if (IsDigit(c)) {
      seenDigit = true;
      if (c != '0') seenNonZero = true;
      if (!seenNonZero) {
        if (seenPoint) ++fractionDigits;  // a leading zero after the point
        if (seenPoint) --order;
      } else {
        if (!seenPoint) ++order;
        if (mantissaDigits < 19) {
          mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
          ++mantissaDigits;
          if (seenPoint) ++fractionDigits;
        } else {
          mantissaExact = false;
        }
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    in.Take();
  }
  if (!seenDigit) return 0.0;

  // An exponent counts only when a digit follows 'E' and its sign; otherwise
  // the number ends before the 'E'.
  long long exponent = 0;
  if (in.Peek() == 'E' || in.Peek() == 'e') {
    Reader afterE = in;
    afterE.Take();
    bool exponentNegative = false;
    if (afterE.Peek() == '+' || afterE.Peek() == '-') {
      exponentNegative = afterE.Peek() == '-';
      afterE.Take();
    }
    if (IsDigit(afterE.Peek())) {
      while (IsDigit(afterE.Peek())) {
        // Saturates far beyond any double's exponent; beyond that only its
        // sign matters.
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (afterE.Peek() - '0');
        afterE.Take();
      }
      if (exponentNegative) exponent = -exponent;
      in = afterE;
    }
  }
  order += exponent;

  // An integer up to 2^53 times or divided by an exact power of ten up to
  // 10^22 is one correctly rounded operation.
  const long long decimalExponent = exponent - fractionDigits;
  if (mantissaExact && mantissa <= (std::uint64_t{1} << 53) && decimalExponent >= -22 &&
      decimalExponent <= 22) {
    double value = static_cast<double>(mantissa);
    if (decimalExponent >= 0) {
      value *= kPowersOfTen[decimalExponent];
    } else {
      value /= kPowersOfTen[-decimalExponent];
    }
    return negative ? -value : value;
  }

  // Otherwise the number, without its blanks and its '+' (which from_chars
  // does not take), goes to from_chars for the correctly rounded double.
  std::string number;
  number.reserve(in.TakenEnd());
  for (std::size_t i = 0; i < in.TakenEnd(); ++i) {
    const char c = text[i];
    if (!IsSkipped(c) && !(number.empty() && c == '+')) number.push_back(c);
  }
  double value = 0.0;
  const auto result = DecimalToDouble(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range only happens far from 1: a positive order overflows,
    // a negative one underflows.
    if (!seenNonZero || order <= 0) return negative ? -0.0 : 0.0;
    *overflowed = true;
    return negative ? -DBL_MAX : DBL_MAX;
  }
  if (result.ec != std::errc()) return 0.0;
  return value;
}

}  // namespace detail

double ValText(std::string_view text) {
  bool overflowed = false;
  return detail::ReadLeadingNumber(text, &overflowed);
}

}  // namespace aerimon
