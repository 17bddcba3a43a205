// SPDX-License-Identifier: GPL-3.0-or-later
// TextToNumber on arbitrary bytes: it takes every plain number of the double
// range, rejects every
// text that is not wholly one, and where it takes a text it agrees with
// ValText (the dew point reads the pressure text with one, the other results
// with the other).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "reference_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using aerimon::fuzz::Printable;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto strict = aerimon::TextToNumber(text);

  if (aerimon::fuzz::IsStrictPlainNumber(text))
    FUZZ_CHECK(strict.has_value(), Printable(text) + " is a plain number but was rejected");
  if (strict) {
    FUZZ_CHECK(aerimon::fuzz::IsLoosePlainNumber(text),
               Printable(text) + " is not wholly a number but was taken");
    const double loose = aerimon::ValText(text);
    char buf[96];
    std::snprintf(buf, sizeof buf, ": TextToNumber %.17g, ValText %.17g", *strict, loose);
    FUZZ_CHECK(*strict == loose, Printable(text) + buf);
    FUZZ_CHECK(std::isfinite(*strict), Printable(text) + buf);
  }
  return 0;
}
