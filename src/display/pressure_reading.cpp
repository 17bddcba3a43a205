// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/pressure_reading.h"

#include <cstddef>
#include <cstdint>

#include "common/memo.h"
#include "common/text_to_number.h"
#include "common/val_text.h"

namespace aerimon::display {
namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The form nearly every pressure text has: blanks or tabs, an optional
// sign, at most 15 digits with at most one point and at least one digit,
// blanks or tabs. Such a text is wholly a number, so both readings are the
// digits as an integer over 10^(digits after the point): exactly how
// ValText reads a number of up to 15 digits without exponent (one
// correctly rounded division of an exact integer). False for any other
// text.
bool ReadPlainDecimal(std::string_view text, double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint64_t digits = 0;
  int count = 0;
  int fraction = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0 || count > 15) return false;
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return false;
  double v = static_cast<double>(digits);
  if (fraction > 0) v /= kPowersOfTen[fraction];
  value = negative ? -v : v;
  return true;
}

PressureReading Read(std::string_view text) {
  double value;
  if (ReadPlainDecimal(text, value)) return {value, value};
  return {ValText(text), TextToNumber(text)};
}

// The texts a run sees: a few for a window, as many as a batch has rows at
// worst.
TextMemo<PressureReading, 1024, 24> readings;

}  // namespace

PressureReading ReadPressureText(std::string_view text) { return readings.Get(text, Read); }

}  // namespace aerimon::display
