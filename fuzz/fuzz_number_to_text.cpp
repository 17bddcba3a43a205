// SPDX-License-Identifier: GPL-3.0-or-later
// NumberToText of arbitrary finite doubles, and of the numbers arbitrary
// texts read as (what the pressure box turns a confirmed text into):
//   - the text has the documented form: no blank, '-' only before a negative
//     value, no trailing zeros or point, "0." below 1, "0" for zero, at most
//     15 significant digits;
//   - both readers take it whole and agree on it (but for a text beyond the
//     double range);
//   - it reads back within the 15 digits, and writing it again gives the same
//     text; a value that was itself read from such a text comes back exactly.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "common/number_to_text.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "support/display_shape.h"

namespace {

using aerimon::fuzz::IsDigit;
using aerimon::fuzz::Printable;

std::string Describe(double x, const std::string& text) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g -> ", x);
  return buf + Printable(text);
}

// The plain (non-exponent) form: [-]digits[.digits] with the rules above.
void CheckPlainForm(double x, const std::string& text) {
  std::string_view s = text;
  if (x == 0) {
    FUZZ_CHECK(s == "0", Describe(x, text));
    return;
  }
  FUZZ_CHECK(s.starts_with('-') == (x < 0), Describe(x, text));
  if (x < 0) s.remove_prefix(1);
  const auto point = s.find('.');
  const auto integer = s.substr(0, point);
  FUZZ_CHECK(!integer.empty(), Describe(x, text));
  FUZZ_CHECK(integer.size() == 1 || integer.front() != '0', Describe(x, text));
  // Below 1 as written: 0.99999999999999989 rounds to 15 digits as "1".
  if (std::fabs(aerimon::ValText(text)) < 1) FUZZ_CHECK(integer == "0", Describe(x, text));
  int significant = 0;
  bool leading = true;
  for (char c : s) {
    if (c == '.') continue;
    FUZZ_CHECK(IsDigit(c), Describe(x, text));
    if (c != '0') leading = false;
    if (!leading) ++significant;
  }
  if (point != std::string_view::npos) {
    const auto fraction = s.substr(point + 1);
    FUZZ_CHECK(!fraction.empty() && fraction.back() != '0', Describe(x, text));
    // Trailing integer zeros may be placeholders, so the count holds only
    // where the text has a fraction.
    FUZZ_CHECK(significant <= 15, Describe(x, text));
  }
}

void CheckValue(double x, bool exactExpected) {
  const std::string text = aerimon::NumberToText(x);
  FUZZ_CHECK(!text.empty() && text.front() != ' ', Describe(x, text));
  if (text.find_first_of("Ee") == std::string::npos) CheckPlainForm(x, text);

  const double back = aerimon::ValText(text);
  const auto strict = aerimon::TextToNumber(text);
  // Rounded to 15 digits, the largest doubles give a text beyond the range,
  // which the strict reader refuses.
  if (std::fabs(back) != DBL_MAX || strict)
    FUZZ_CHECK(strict.has_value() && *strict == back, Describe(x, text));
  // 15 significant digits are within half a unit of the 15th digit; near
  // the top of the range the rounded text may read as the largest double.
  FUZZ_CHECK(std::fabs(back - x) <= std::fabs(x) * 1e-14 + DBL_TRUE_MIN ||
                 std::fabs(back) == DBL_MAX,
             Describe(x, text));
  // Subnormal doubles carry fewer than 15 digits, so only normal values
  // (and zero) must come back exactly.
  if (x != 0 && std::fabs(x) < DBL_MIN) return;
  if (exactExpected) FUZZ_CHECK(back == x, Describe(x, text));
  const std::string again = aerimon::NumberToText(back);
  FUZZ_CHECK(again == text, Describe(back, again) + " after " + Describe(x, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data, --size;
  if (mode & 1) {
    // A text, as typed into the pressure box and confirmed.
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const double x = aerimon::ValText(typed);
    CheckValue(x, false);
    // What the box then holds reads back exactly the second time round.
    CheckValue(aerimon::ValText(aerimon::NumberToText(x)), true);
  } else if (size >= sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    if (!std::isfinite(x)) return 0;
    CheckValue(x, false);
  }
  return 0;
}
