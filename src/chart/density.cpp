// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/density.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/curves.h"

namespace aerimon::chart {
namespace {

// Paints how many states fall in each cell of dry bulb and moisture content as an image covering
// the plot. ShadeDensity goes from pixel to air, not from cell to pixels: it unmaps each pixel's
// centre, finds the cell and takes its colour from DensityColour. Premultiplied packs that colour
// with alpha in the top byte and red, green and blue scaled by it; pixels left at 0 are
// transparent.
std::uint32_t Premultiplied(Colour c) {
  auto byte = [](double v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return byte(c.a) << 24 | byte(c.r * c.a) << 16 | byte(c.g * c.a) << 8 | byte(c.b * c.a);
}

// The ordinates, at moisture content g, of the edges between the dry-bulb
// cells: the first below cell 0, the last above the last cell. Empty where
// the calculator has no figure for one of them.
std::vector<double> CellEdgeOrdinates(double g, double pressure) {
  std::vector<double> edges;
  for (int k = 0; k <= ChartStates::kDryCells; ++k) {
    // Cells are centred on multiples of their width, so edge k lies half a cell below the centre
    // of cell k.
    const double t = (k * ChartStates::kDryCellTenths - ChartStates::kDryCellTenths / 2.0) / 10;
    const auto air = AirWithMoisture(t, g, pressure);
    // Dropping just one edge would shift the cell numbers of those after it.
    if (!air) return {};
    edges.push_back(MollierOrdinate(*air));
  }
  return edges;
}

}  // namespace

Colour DensityColour(std::uint32_t count, std::uint32_t maxCount) {
  // Logarithmic, so that rare states stay visible: with a maximum of 100, a count of 10 lies
  // halfway. A maximum of 1 would divide by log 1 = 0, so it takes the dark end.
  const double v = maxCount > 1 ? std::log(count) / std::log(maxCount) : 1.0;
  const Colour light = Rgb(179, 209, 237), dark = Rgb(8, 38, 102);
  auto mix = [v](double a, double b) { return std::lround((a + (b - a) * v) * 255) / 255.0; };
  return {mix(light.r, dark.r), mix(light.g, dark.g), mix(light.b, dark.b)};
}

Raster ShadeDensity(const ChartStates& states, const ChartAxes& axes, double pressure) {
  Raster raster;
  const Box& plot = axes.plot();
  raster.area = plot;
  raster.width = static_cast<int>(std::lround(plot.Width()));
  raster.height = static_cast<int>(std::lround(plot.Height()));
  raster.pixels.assign(static_cast<std::size_t>(raster.width) * raster.height, 0);
  if (states.maxCell() == 0) return raster;
  const std::uint32_t maxCell = states.maxCell();
  auto shade = [&](int x, int y, long dry, long wet) {
    // Callers pass cells off the grid, even -1, and rely on this test.
    if (dry < 0 || dry >= ChartStates::kDryCells || wet < 0 || wet >= ChartStates::kMoistureCells)
      return;
    const std::uint32_t count = states.Cell(static_cast<int>(dry), static_cast<int>(wet));
    if (count == 0) return;
    raster.pixels[static_cast<std::size_t>(y) * raster.width + x] =
        Premultiplied(DensityColour(count, maxCell));
  };
  for (int x = 0; x < raster.width; ++x) {
    const double centreX = plot.left + x + 0.5;
    if (axes.style() == Style::Psychrometric) {
      // Here the dry bulb depends on x alone, so one lookup serves the column.
      const long dry = ChartStates::DryCell(axes.Unmap({centreX, 0}).across);
      for (int y = 0; y < raster.height; ++y) {
        shade(x, y, dry, states.MoistureCell(axes.Unmap({centreX, plot.top + y + 0.5}).up));
      }
      continue;
    }
    const double g = axes.Unmap({centreX, 0}).across;
    const long wet = states.MoistureCell(g);
    if (wet < 0 || wet >= ChartStates::kMoistureCells) continue;
    // In this style a column shares one moisture content, so its edges are worked out once.
    const std::vector<double> edges = CellEdgeOrdinates(g, pressure);
    if (edges.empty()) continue;
    for (int y = 0; y < raster.height; ++y) {
      const double ordinate = axes.Unmap({centreX, plot.top + y + 0.5}).up;
      // Counts the edges at or below the pixel, which needs them ascending: between edges 3 and 4
      // the count is 4, hence cell 3. Below the first edge it gives -1.
      const long above = std::upper_bound(edges.begin(), edges.end(), ordinate) - edges.begin();
      shade(x, y, above - 1, wet);
    }
  }
  return raster;
}

}  // namespace aerimon::chart
