// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Slow, separately written readings of number texts, to hold the fast
// conversions of src/common against. They lean on the C library's strtod
// (correctly rounded in the C locale the fuzzers run in) instead of the
// code under test.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/display_shape.h"

namespace aerimon::fuzz {

// The longest leading "[sign] digits [. digits] [E [sign] digits]" of a text
// (a point with no digit on either side is no number), or "" if there is none.
inline std::string LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  std::size_t end = i;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i < s.size() && IsDigit(s[i])) {
      while (i < s.size() && IsDigit(s[i])) ++i;
      end = i;
    }
  }
  return std::string(s.substr(0, end));
}

// strtod of a text in the grammar above; beyond the double range the largest
// finite double of that sign.
inline double ReadNumber(const std::string& number) {
  errno = 0;
  const double v = std::strtod(number.c_str(), nullptr);
  if (std::isinf(v)) return v > 0 ? DBL_MAX : -DBL_MAX;
  return v;
}

// ValText: blanks, tabs and line feeds are dropped wherever they are (a
// carriage return is not: it ends the number), then the leading number is
// read; no number reads as 0.
inline double ReferenceValText(std::string_view text) {
  std::string packed;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') packed += c;
  const std::string number = LeadingNumber(packed);
  return number.empty() ? 0.0 : ReadNumber(number);
}

// Whether a text is a plain number in the strictest sense: digits, an
// optional point with digits after it, an optional exponent, an optional
// sign first, nothing else but blanks around it, and within the double range.
inline bool IsStrictPlainNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == start) return false;
  if (i < s.size() && s[i] == '.') {
    const std::size_t after = ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == after) return false;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t after = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == after) return false;
  }
  return i == s.size() && std::fabs(ReadNumber(std::string(s))) != DBL_MAX;
}

// Whether a text could pass for a plain number under any reasonable reading:
// the leading number of the text, less blanks, tabs and line ends around it,
// is the whole of it.
inline bool IsLoosePlainNumber(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return !s.empty() && LeadingNumber(s).size() == s.size();
}

}  // namespace aerimon::fuzz
