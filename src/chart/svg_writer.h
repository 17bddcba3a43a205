// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart's Scene as an SVG document: the batch tool's SVG files and the
// page's chart (shown and offered for download) are this text, so the two
// agree byte for byte for the same states.
//
// Lines are polylines classed by what they show (class="saturation",
// data-value="100"), states are circles of class "state", labels are text
// in DejaVu Sans placed from the chart font's own metrics, and a density is
// a PNG image drawn pixel for pixel over the plot.
#include <string>

#include "chart/scene.h"

namespace aerimon::chart {

std::string ChartSvg(const Scene& scene);

}  // namespace aerimon::chart
