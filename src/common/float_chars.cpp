// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/float_chars.h"

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace aerimon {

#if !defined(__EMSCRIPTEN__)

// Gives the scientific formatting and decimal parsing of to_chars and from_chars through one set
// of functions with two implementations. Ordinary builds forward directly to the standard library;
// under Emscripten, snprintf and strtod do the work, and the code around them rebuilds the end
// pointers and error codes that callers expect.
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

std::to_chars_result ScientificChars(char* first, char* last, float value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

std::from_chars_result DecimalToDouble(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

namespace {

// Printed into a local buffer first because snprintf adds a terminating NUL, which to_chars does
// not write. A range of exactly n characters is therefore enough.
std::to_chars_result PrintScientific(char* first, char* last, double value, int precision) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*e", precision, value);
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<std::size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace

std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  return PrintScientific(first, last, value, precision);
}

// A float widens to the double of the same value exactly, so its digits are
// the float's own.
std::to_chars_result ScientificChars(char* first, char* last, float value, int precision) {
  return PrintScientific(first, last, static_cast<double>(value), precision);
}

std::from_chars_result DecimalToDouble(const char* first, const char* last, double& value) {
  // What from_chars would take: the longest prefix of that shape.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* digitsStart = p;
  // Tells a true zero such as "0e5" from "1e-400", which strtod also reads as zero but which must
  // be reported as out of range.
  bool nonZero = false;
  int digits = 0;
  for (; p < last && *p >= '0' && *p <= '9'; ++p, ++digits) nonZero |= *p != '0';
  if (p < last && *p == '.') {
    ++p;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, ++digits) nonZero |= *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  // The exponent is taken only if a digit follows it: for "1e+" the end pointer stays after the 1.
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && *e >= '0' && *e <= '9') {
      while (e < last && *e >= '0' && *e <= '9') ++e;
      p = e;
    }
  }
  (void)digitsStart;
  // strtod needs a terminated string, and the copy keeps it from reading past the accepted prefix.
  const std::string text(first, p);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

#endif

}  // namespace aerimon
