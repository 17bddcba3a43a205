// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failed property in a fuzz target stops the run with the expression, the
// texts involved and a stack trace from the sanitizer runtime.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace aerimon::fuzz {

// Shows a text with its control characters and non-ASCII bytes escaped, so
// a failing input can be read off the report.
inline std::string Printable(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out + "\"";
}

[[noreturn]] inline void Fail(const char* file, int line, const char* expr,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, expr,
               detail.c_str());
  std::abort();
}

}  // namespace aerimon::fuzz

#define FUZZ_CHECK(cond, detail)                                        \
  do {                                                                  \
    if (!(cond)) ::aerimon::fuzz::Fail(__FILE__, __LINE__, #cond, (detail)); \
  } while (0)
