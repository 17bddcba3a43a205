// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character classes the strict readers of typed numbers share
// (TextToNumber, the batch tool's fields) and ValText's digit test.
#include <string_view>

namespace aerimon {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A blank around a typed value: a space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace aerimon
