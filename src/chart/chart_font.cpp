// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_font.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace aerimon::chart {
namespace {

struct Glyph {
  char16_t code;
  std::uint16_t advance;
  std::int16_t inkLow, inkHigh;  // y of the ink's bottom and top, y up
};

#include "chart/chart_font_glyphs.inc"

// The next character of UTF-8 text; a malformed byte reads as itself.
char32_t NextCode(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char first = byte(i);
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  if (i + extra >= text.size()) extra = 0;
  char32_t code = extra == 0 ? first : first & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return first;
    }
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  i += 1 + extra;
  return code;
}

// A character the table lacks is drawn from another font: an em for the
// wide East Asian scripts, some six tenths of one for others.
Glyph Missing(char32_t code) {
  const auto advance = static_cast<std::uint16_t>(code >= 0x2E80 ? kUnitsPerEm : kUnitsPerEm * 6 / 10);
  return {static_cast<char16_t>(code), advance, static_cast<std::int16_t>(-kDescent / 2),
          static_cast<std::int16_t>(kAscent * 8 / 10)};
}

template <std::size_t N>
Glyph Find(const Glyph (&glyphs)[N], char32_t code) {
  const Glyph* found = std::lower_bound(std::begin(glyphs), std::end(glyphs), code,
                                        [](const Glyph& g, char32_t c) { return g.code < c; });
  return found != std::end(glyphs) && found->code == code ? *found : Missing(code);
}

}  // namespace

TextExtent ChartFontMetrics::Measure(std::string_view text, double size, bool bold) const {
  long advance = 0;
  int low = 0, high = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = NextCode(text, i);
    const Glyph g = bold ? Find(kBold, code) : Find(kRegular, code);
    advance += g.advance;
    low = std::min<int>(low, g.inkLow);
    high = std::max<int>(high, g.inkHigh);
  }
  const double scale = size / kUnitsPerEm;
  // Labels of one size line up: every box reaches at least to eight tenths
  // of the font's ascent and six tenths of its descent.
  return {advance * scale, std::max(0.8 * kAscent, double(high)) * scale,
          std::max(0.6 * kDescent, double(-low)) * scale};
}

}  // namespace aerimon::chart

namespace aerimon::chart {

std::vector<double> ChartFontMetrics::Advances(std::string_view text, double size,
                                               bool bold) const {
  std::vector<double> advances;
  const double scale = size / kUnitsPerEm;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = NextCode(text, i);
    advances.push_back((bold ? Find(kBold, code) : Find(kRegular, code)).advance * scale);
  }
  return advances;
}

}  // namespace aerimon::chart
