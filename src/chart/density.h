// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The density of many states: each pixel of the plot shaded by the count of
// the cell (dry bulb by moisture content) its centre lies in.
#include <cstdint>

#include "chart/layout.h"
#include "chart/scene.h"
#include "chart/states.h"

namespace aerimon::chart {

// The shade of a cell holding `count` of at most `maxCount` states, in
// 8-bit components.
Colour DensityColour(std::uint32_t count, std::uint32_t maxCount);

// The raster over the plot. On the h-x diagram a cell's edges of constant
// dry bulb are its isotherms, found for each pixel column from the
// calculator's enthalpy at that column's moisture content.
Raster ShadeDensity(const ChartStates& states, const ChartAxes& axes, double pressure);

}  // namespace aerimon::chart
