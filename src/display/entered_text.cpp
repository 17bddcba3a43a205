// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/entered_text.h"

#include <cmath>
#include <cstring>

#include "common/format_num.h"
#include "common/number_to_text.h"
#include "common/text_chars.h"
#include "common/val_text.h"

namespace aerimon::display {

std::string NormaliseTemperatureText(std::string_view typed) {
  return FormatNum(ValText(typed), "##0.0");
}

std::int16_t TemperaturePositionFor(std::string_view normalisedText, std::int16_t minimum,
                                    std::int16_t maximum) {
  const double value = ValText(normalisedText);  // deg C, always finite
  // Ten times a value near the double limit overflows to an infinity, which
  // compares above the maximum as a huge number should.
  const double tenths = 10 * value;
  if (tenths > maximum) return maximum;
  if (tenths < minimum) return minimum;
  // Within the limits: the nearest integer, halves to even.
  return static_cast<std::int16_t>(std::nearbyint(tenths));
}

std::string NormalisePressureText(std::string_view typed) {
  if (const auto plain = NormalisePlainPressure(typed)) return plain->text.str();
  return NumberToText(ValText(typed));
}

std::optional<NormalisedPressure> NormalisePlainPressure(std::string_view typed) {
  // NumberToText of the number: its 15 significant digits, which for a text
  // of at most 15 digits are the text's own, without leading zeros, zeros
  // after the last decimal or a point with nothing after it; "0" for zero.
  // ValText reads the text as the integer of its digits over a power of ten,
  // one correctly rounded division, as it reads the normalised text.
  typed = TrimBlanks(typed);
  std::size_t i = 0;
  const bool negative = i < typed.size() && typed[i] == '-';
  if (i < typed.size() && (typed[i] == '-' || typed[i] == '+')) ++i;
  const std::size_t integerStart = i;
  while (i < typed.size() && IsDigit(typed[i])) ++i;
  const std::string_view integer = typed.substr(integerStart, i - integerStart);
  std::string_view fraction;
  if (i < typed.size() && typed[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < typed.size() && IsDigit(typed[i])) ++i;
    fraction = typed.substr(fractionStart, i - fractionStart);
  }
  if (i != typed.size() || integer.size() + fraction.size() == 0 ||
      integer.size() + fraction.size() > 15) {
    return std::nullopt;
  }
  std::string_view whole = integer;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  std::uint64_t digits = 0;
  for (char c : whole) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  for (char c : fraction) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  NormalisedPressure out;
  if (digits == 0) {
    out.text = "0";
    out.reading = {0.0, 0.0};
    return out;
  }
  // Below 0.00001 NumberToText writes an exponent.
  if (whole.empty() && fraction.find_first_not_of('0') > 4) return std::nullopt;
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  double value = static_cast<double>(digits) / kPowersOfTen[fraction.size()];
  if (negative) value = -value;
  // At most a sign, 15 digits, a point and a "0" before it: 18 characters.
  char* const text = out.text.buffer();
  std::size_t n = 0;
  if (negative) text[n++] = '-';
  if (whole.empty()) text[n++] = '0';
  std::memcpy(text + n, whole.data(), whole.size());
  n += whole.size();
  if (!fraction.empty()) {
    text[n++] = '.';
    std::memcpy(text + n, fraction.data(), fraction.size());
    n += fraction.size();
  }
  out.text.resize(n);
  out.reading = {value, value};
  return out;
}

}  // namespace aerimon::display
