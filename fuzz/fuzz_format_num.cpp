// SPDX-License-Identifier: GPL-3.0-or-later
// FormatNum over every pattern the program uses, with arbitrary doubles and
// floats, against a slow reference written here: the exact 15 (double) or 7
// (float) significant digits from std::to_chars, then rounding of the digit
// string to the pattern's decimals, halves away from zero, by hand. Also
// checks the shape of every output against its pattern, that the writers
// into fixed buffers give the same text, and that the shown integer is what
// reading the two-decimal display back gives.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "check.h"
#include "common/format_num.h"
#include "common/inline_text.h"
#include "common/val_text.h"
#include "support/display_shape.h"

namespace {

using aerimon::fuzz::ParsePattern;
using aerimon::fuzz::Printable;

constexpr std::string_view kPatterns[] = {" 0.00", " 0.0", " 0.00000", " ##0.0", "###.0", "##0.0"};

// Adds one unit in the last place of a digit string; true if it carried out
// of the first digit.
bool Increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

struct Expected {
  std::string text;    // with '-' for a negative value
  bool roundsToZero;   // then the sign is the formatter's choice
};

template <typename T>
Expected Reference(T value, std::string_view pattern) {
  const auto shape = *ParsePattern(pattern);
  const int significant = sizeof(T) == sizeof(double) ? 15 : 7;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, significant - 1);
  const std::string_view sci(buf, res.ptr - buf);  // d.dddde+XX
  std::string digits(1, sci[0]);
  const auto e = sci.find('e');
  digits += sci.substr(2, e - 2);
  int exponent = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

  // Split into integer and fraction digits around the decimal point.
  const int pointAt = exponent + 1;  // digits before the point
  std::string integer, fraction;
  if (pointAt <= 0) {
    fraction = std::string(-pointAt, '0') + digits;
  } else if (pointAt >= static_cast<int>(digits.size())) {
    integer = digits + std::string(pointAt - digits.size(), '0');
  } else {
    integer = digits.substr(0, pointAt);
    fraction = digits.substr(pointAt);
  }
  // Round the digit string to the pattern's decimals, halves away from zero.
  fraction.resize(std::max<std::size_t>(fraction.size(), shape.decimals + 1), '0');
  const bool up = fraction[shape.decimals] >= '5';
  fraction.resize(shape.decimals);
  std::string kept = integer + fraction;
  if (up && Increment(kept)) kept.insert(kept.begin(), '1');
  integer = kept.substr(0, kept.size() - fraction.size());
  fraction = kept.substr(integer.size());

  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  const auto nonZero = integer.find_first_not_of('0');
  integer = nonZero == std::string::npos ? "" : integer.substr(nonZero);
  if (static_cast<int>(integer.size()) < shape.minIntegerDigits)
    integer.insert(0, shape.minIntegerDigits - integer.size(), '0');

  std::string text = value < 0 ? "-" : "";
  text += shape.literals;
  text += integer + "." + fraction;
  return {text, zero};
}

template <typename T>
void Check(T value, std::string_view pattern) {
  const std::string got = aerimon::FormatNum(value, pattern);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a (%.17g)", static_cast<double>(value), static_cast<double>(value));
  const std::string what = std::string(sizeof(T) == sizeof(double) ? "double " : "float ") + buf +
                           " with " + Printable(pattern) + " gives " + Printable(got);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(got == aerimon::fuzz::kNoValueMarker, what);
    return;
  }
  FUZZ_CHECK(aerimon::fuzz::MatchesPattern(got, pattern), what);
  const Expected want = Reference(value, pattern);
  bool same = got == want.text;
  if (!same && want.roundsToZero) {
    // A value rounding to zero may keep or drop its sign.
    const std::string_view unsigned_ = std::string_view(want.text).substr(want.text[0] == '-');
    same = got == unsigned_ || got == "-" + std::string(unsigned_);
  }
  FUZZ_CHECK(same, what + ", expected " + Printable(want.text));

  // The same through a pattern read once, into a buffer and into inline
  // texts of a display's capacity and of a small one.
  const aerimon::NumberPattern read(pattern);
  char buffer[1 + 16 + 309];
  const std::string_view written(buffer, aerimon::FormatNumTo(buffer, value, read));
  FUZZ_CHECK(written == got, what + ", FormatNumTo gives " + Printable(std::string(written)));
  aerimon::InlineText<320> wide;
  aerimon::FormatNumInto(wide, value, read);
  FUZZ_CHECK(wide == got, what + ", FormatNumInto gives " + Printable(wide.str()));
  aerimon::InlineText<16> narrow;
  try {
    aerimon::FormatNumInto(narrow, value, read);
    FUZZ_CHECK(narrow == got, what + ", FormatNumInto (16) gives " + Printable(narrow.str()));
  } catch (const std::length_error&) {
    FUZZ_CHECK(got.size() > 16, what + ", refused by a text of 16");
  }

  // Read back, a display with two decimals is its shown integer / 100.
  unsigned long long shown;
  if (pattern == " 0.00" && value >= 0 && aerimon::ShownScaledInteger(value, 2, shown)) {
    const double back = aerimon::ValText(got);
    FUZZ_CHECK(back == static_cast<double>(shown) / 100.0 && !std::signbit(back),
               what + ", shown integer " + std::to_string(shown));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view pattern = kPatterns[data[0] % std::size(kPatterns)];
  const std::uint8_t mode = data[1];
  data += 2, size -= 2;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, std::min(size, sizeof bits));

  switch (mode % 4) {
    case 0: {  // any double
      double d;
      std::memcpy(&d, &bits, sizeof d);
      Check(d, pattern);
      break;
    }
    case 1: {  // any float
      float f;
      const auto low = static_cast<std::uint32_t>(bits);
      std::memcpy(&f, &low, sizeof f);
      Check(f, pattern);
      break;
    }
    default: {  // decimal fractions, where halves at the pattern's decimals lie
      const auto scale = std::pow(10.0, static_cast<int>((mode >> 2) % 8));
      const double d = static_cast<double>(static_cast<std::int64_t>(bits) >> (mode >> 5)) / scale;
      Check(d, pattern);
      if (std::fabs(d) <= 3.4e38) Check(static_cast<float>(d), pattern);
      break;
    }
  }
  return 0;
}
