// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's font, DejaVu Sans (bold for titles), measured from a table of
// its own glyphs rather than from the fonts a machine happens to have: the
// batch tool and the page then lay out the same chart to the last pixel,
// and so write the same SVG.
#include <string_view>
#include <vector>

#include "chart/scene.h"

namespace aerimon::chart {

class ChartFontMetrics final : public TextMetrics {
 public:
  // Advance widths as cairo's toy text API and unhinted browsers set them
  // (no kerning); the ascent and descent cover the text's ink.
  TextExtent Measure(std::string_view text, double size, bool bold) const override;
  // The advance of each character of the text, in order.
  std::vector<double> Advances(std::string_view text, double size, bool bold) const;
};

// The font family the painters ask for, in the order to try.
inline constexpr std::string_view kChartFontFamily = "DejaVu Sans";

}  // namespace aerimon::chart
