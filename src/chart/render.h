// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints a chart's Scene with cairo as PNG or PDF, with the system's fonts
// through fontconfig (DejaVu Sans), or writes it as the chart's own SVG.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chart/scene.h"

namespace aerimon::chart {

enum class Format { Svg, Png, Pdf };

// "svg", "png" or "pdf", in any case; none for another name.
std::optional<Format> FormatNamed(std::string_view name);
// The format a file name's extension names; none without a known one.
std::optional<Format> FormatOfPath(std::string_view path);

// Text extents in the chart's font, as the painter sets them.
class CairoTextMetrics : public TextMetrics {
 public:
  CairoTextMetrics();
  ~CairoTextMetrics() override;
  TextExtent Measure(std::string_view text, double size, bool bold) const override;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Receives the encoded chart in pieces; false stops the painting.
using ChartWriter = std::function<bool(const unsigned char* data, std::size_t size)>;

// Paints and encodes the scene. False with *error set when cairo or the
// writer failed.
bool RenderChart(const Scene& scene, Format format, const ChartWriter& write, std::string* error);

}  // namespace aerimon::chart
