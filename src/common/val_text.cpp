// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/val_text.h"

#include <cfloat>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

namespace aerimon {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text while skipping blanks wherever they stand.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) { SkipBlanks(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() {
    ++pos_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

namespace detail {

double ReadLeadingNumber(std::string_view text, bool* overflowed) {
  *overflowed = false;
  Reader in(text);
  // The number is copied without its blanks, so that from_chars can give the
  // correctly rounded double; from_chars takes no leading '+'.
  std::string number;
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Advance();
  }
  if (negative) number.push_back('-');

  bool seenPoint = false;
  bool seenDigit = false;
  bool seenNonZero = false;
  // Decimal order of the first significant digit, counted from the point:
  // only needed to tell an overflow from an underflow.
  long long order = 0;
  while (true) {
    const char c = in.Peek();
    if (IsDigit(c)) {
      seenDigit = true;
      if (c != '0') seenNonZero = true;
      if (!seenPoint && seenNonZero) ++order;
      if (seenPoint && !seenNonZero) --order;
      number.push_back(c);
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      number.push_back(c);
    } else {
      break;
    }
    in.Advance();
  }
  if (!seenDigit) return 0.0;

  // An exponent counts only when a digit follows 'E' and its sign; otherwise
  // the number ends before the 'E' (nothing is read after the number, so
  // the reader need not go back).
  if (in.Peek() == 'E' || in.Peek() == 'e') {
    in.Advance();
    bool exponentNegative = false;
    if (in.Peek() == '+' || in.Peek() == '-') {
      exponentNegative = in.Peek() == '-';
      in.Advance();
    }
    if (IsDigit(in.Peek())) {
      number.push_back('e');
      if (exponentNegative) number.push_back('-');
      long long exponent = 0;
      while (IsDigit(in.Peek())) {
        number.push_back(in.Peek());
        // Saturates far beyond any double's exponent; only its sign and
        // size matter for telling overflow from underflow.
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (in.Peek() - '0');
        in.Advance();
      }
      order += exponentNegative ? -exponent : exponent;
    }
  }

  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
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
