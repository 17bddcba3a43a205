// SPDX-License-Identifier: GPL-3.0-or-later
// ValText on arbitrary bytes: always finite, equal to the slow reading, and
// blind to blanks, tabs and line feeds wherever they stand.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "common/val_text.h"
#include "reference_number.h"

namespace {

std::string Describe(std::string_view text, double got, double want) {
  char buf[96];
  std::snprintf(buf, sizeof buf, " gives %.17g, expected %.17g", got, want);
  return aerimon::fuzz::Printable(text) + buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double got = aerimon::ValText(text);
  FUZZ_CHECK(std::isfinite(got), Describe(text, got, got));

  const double want = aerimon::fuzz::ReferenceValText(text);
  FUZZ_CHECK(got == want, Describe(text, got, want));

  // The same text with a blank, a tab and a line feed spread through it.
  std::string spaced;
  for (std::size_t i = 0; i < text.size(); ++i) {
    spaced += text[i];
    if (i % 3 == 0) spaced += " \t\n"[i % 9 / 3];
  }
  const double again = aerimon::ValText(spaced);
  FUZZ_CHECK(again == got, Describe(spaced, again, got));
  return 0;
}
