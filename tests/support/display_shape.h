// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a well-formed display looks like, for the fuzz targets and the
// window's event-storm test: a FormatNum output of its pattern, or one of the
// markers a label may carry instead.
//
// A pattern here is literal characters first (the leading blank), then the
// integer placeholders ('#' or '0'), the point and the decimal placeholders,
// as every pattern the program uses is. A matching text is an optional '-',
// the literals, the integer digits (at least as many as the pattern has '0'
// placeholders before the point, and no leading zero beyond those), the
// point, and exactly the pattern's number of decimals.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_chars.h"

namespace aerimon::fuzz {

struct PatternShape {
  std::string_view literals;
  int minIntegerDigits;
  int decimals;
};

inline std::optional<PatternShape> ParsePattern(std::string_view pattern) {
  const auto first = pattern.find_first_of("#0.");
  const auto point = pattern.find('.');
  if (first == std::string_view::npos || point == std::string_view::npos) return {};
  PatternShape shape{pattern.substr(0, first), 0, 0};
  for (auto i = first; i < point; ++i) {
    if (pattern[i] == '0') ++shape.minIntegerDigits;
    else if (pattern[i] != '#') return {};
  }
  for (auto i = point + 1; i < pattern.size(); ++i) {
    if (pattern[i] != '0' && pattern[i] != '#') return {};
    ++shape.decimals;
  }
  return shape;
}

using aerimon::IsDigit;

inline bool MatchesPattern(std::string_view text, std::string_view pattern) {
  const auto shape = ParsePattern(pattern);
  if (!shape) return false;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (!text.starts_with(shape->literals)) return false;
  text.remove_prefix(shape->literals.size());
  const auto point = text.find('.');
  if (point == std::string_view::npos) return false;
  const auto integer = text.substr(0, point);
  const auto fraction = text.substr(point + 1);
  if (!std::all_of(integer.begin(), integer.end(), IsDigit)) return false;
  if (!std::all_of(fraction.begin(), fraction.end(), IsDigit)) return false;
  const int digits = static_cast<int>(integer.size());
  if (digits < shape->minIntegerDigits) return false;
  if (digits > shape->minIntegerDigits && integer.front() == '0') return false;
  return static_cast<int>(fraction.size()) == shape->decimals;
}

// The result label markers.
inline constexpr std::string_view kBelowZeroMarker = "< 0";
inline constexpr std::string_view kNoValueMarker = " *******";

inline bool IsDisplayOf(std::string_view text, std::string_view pattern,
                        bool belowZeroAllowed) {
  return MatchesPattern(text, pattern) || text == kNoValueMarker ||
         (belowZeroAllowed && text == kBelowZeroMarker);
}

}  // namespace aerimon::fuzz
