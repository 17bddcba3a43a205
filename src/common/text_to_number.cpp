// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_to_number.h"

#include <cstddef>

#include "common/text_chars.h"
#include "common/val_text.h"

namespace aerimon {
namespace {

// True when the whole text is: sign?, digits with at most one '.' and at
// least one digit, then optionally E/e, sign?, one or more digits.
bool IsPlainNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digit = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      digit = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i == s.size();
}

}  // namespace

std::optional<double> TextToNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!IsPlainNumber(text)) return std::nullopt;

  // The text is one plain number without blanks, so ValText's reader takes
  // all of it and rounds it correctly; only an overflow is told apart.
  bool overflowed = false;
  const double value = detail::ReadLeadingNumber(text, &overflowed);
  if (overflowed) return std::nullopt;
  return value;
}

}  // namespace aerimon
