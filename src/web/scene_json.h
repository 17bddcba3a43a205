// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart's Scene as JSON for the page's own painter (chart.js), which draws
// it as SVG: every line, label, marker and panel as the layout placed it.
// The density raster is not in the text; the page takes its pixels directly.
#include <string>

#include "chart/scene.h"

namespace aerimon::web {

std::string SceneJson(const chart::Scene& scene);

}  // namespace aerimon::web
