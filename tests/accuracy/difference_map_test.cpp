// SPDX-License-Identifier: GPL-3.0-or-later
// The shaded difference maps: the shading is the band of the value at each
// point, every contour lies where the value is its level, and its labels
// stay inside the plot without overlapping.
#include "accuracy_map/difference_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "chart/render.h"

namespace aerimon::chart {
namespace {

// The plot spans 0 to 60 deg C both ways; a value known in closed form,
// dry - 2 wet (deg C), none in a corner.
constexpr int kStep = 10;  // tenths

std::optional<double> Value(double dry, double wet) {
  if (dry > 50 && wet < 5) return std::nullopt;
  return dry - 2 * wet;
}

PlaneGrid Grid() {
  PlaneGrid grid(kStep);
  for (int dry = 0; dry <= 600; dry += kStep) {
    for (int wet = 0; wet <= dry; wet += kStep) {
      EXPECT_TRUE(grid.Set(dry, wet, Value(dry / 10.0, wet / 10.0)));
    }
  }
  return grid;
}

DifferenceMapSettings Settings() {
  return {"title", "subtitle", "K", {-20, -5, -1, 1, 5, 20}};
}

Scene Map(const PlaneGrid& grid) {
  const CairoTextMetrics metrics;
  return LayOutDifferenceMap(grid, Settings(), metrics);
}

// Pixel to (dry, wet) in the plot.
void Unmap(const Scene& scene, Point p, double* dry, double* wet) {
  *dry = (p.x - scene.plot.left) / scene.plot.Width() * 60;
  *wet = (scene.plot.bottom - p.y) / scene.plot.Height() * 60;
}

TEST(DifferenceMap, ContoursLieWhereTheValueIsTheirLevel) {
  const Scene scene = Map(Grid());
  std::map<double, int> pointsByLevel;
  for (const Polyline& line : scene.lines) {
    if (line.kind != LineKind::Contour) continue;
    for (const Point& p : line.points) {
      double dry, wet;
      Unmap(scene, p, &dry, &wet);
      ASSERT_LE(wet, dry + 1e-6);
      // Linear in each grid triangle, the value is exact on the contour.
      EXPECT_NEAR(dry - 2 * wet, line.value, 1e-6) << dry << " " << wet;
      ++pointsByLevel[line.value];
    }
  }
  for (double level : Settings().levels) EXPECT_GT(pointsByLevel[level], 10) << level;
}

TEST(DifferenceMap, ShadesEachPointByTheBandOfItsValue) {
  const Scene scene = Map(Grid());
  ASSERT_TRUE(scene.density);
  const Raster& r = *scene.density;
  // Sample points well inside bands, away from the edges.
  struct Case {
    double dry, wet;
    int band;  // 0: below -20 ... 6: 20 and above; -1: no figure; -2: empty
  };
  const Case cases[] = {
      {40, 35, 0}, {30, 20, 1}, {27, 15, 2},   {20, 10, 3},  {30, 13, 4},
      {30, 10, 5}, {45, 5.5, 6}, {55, 2, -1}, {10, 30, -2},
  };
  std::map<int, std::uint32_t> colourOfBand;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dry << "/" << c.wet);
    const int x = static_cast<int>(c.dry / 60 * r.width);
    const int y = static_cast<int>((60 - c.wet) / 60 * r.height);
    const std::uint32_t pixel = r.pixels[static_cast<std::size_t>(y) * r.width + x];
    if (c.band == -2) {
      EXPECT_EQ(pixel, 0u);
      continue;
    }
    EXPECT_EQ(pixel >> 24, 0xFFu);
    colourOfBand[c.band] = pixel;
  }
  // Different bands, different colours; the zero band nearly white, the
  // lowest blue and the highest red.
  for (const auto& [band, colour] : colourOfBand) {
    for (const auto& [other, otherColour] : colourOfBand) {
      if (band != other) {
        EXPECT_NE(colour, otherColour) << band << " " << other;
      }
    }
  }
  auto channel = [](std::uint32_t c, int shift) { return (c >> shift) & 0xFF; };
  EXPECT_GT(channel(colourOfBand[3], 16), 240u);
  EXPECT_GT(channel(colourOfBand[3], 0), 230u);
  EXPECT_GT(channel(colourOfBand[0], 0), channel(colourOfBand[0], 16));
  EXPECT_GT(channel(colourOfBand[6], 16), channel(colourOfBand[6], 0));
}

TEST(DifferenceMap, LabelsAreInsideAndApart) {
  const Scene scene = Map(Grid());
  int contourLabels = 0;
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const Label& a = scene.labels[i];
    if (!a.knockout) continue;
    ++contourLabels;
    EXPECT_TRUE(a.box.Inside(scene.plot)) << a.text;
    for (std::size_t j = i + 1; j < scene.labels.size(); ++j) {
      const Label& b = scene.labels[j];
      EXPECT_FALSE(a.box.Overlaps(b.box)) << a.text << " and " << b.text;
    }
  }
  EXPECT_GE(contourLabels, 6);
}

TEST(DifferenceMap, LevelTextHasTheDecimalsItNeeds) {
  struct Case {
    double level;
    const char* text;
  };
  const Case cases[] = {{-20, "-20"}, {0.5, "0.5"}, {-0.25, "-0.25"}, {0.05, "0.05"}, {8, "8"}};
  for (const Case& c : cases) EXPECT_EQ(LevelText(c.level), c.text);
}

TEST(PlaneGrid, TakesOnlyStatesOnTheGridAtOrBelowTheDiagonal) {
  PlaneGrid grid(5);
  EXPECT_TRUE(grid.Set(100, 50, 1.5));
  EXPECT_FALSE(grid.Set(100, 105, 1.0));  // wet above dry
  EXPECT_FALSE(grid.Set(101, 50, 1.0));   // off the grid
  EXPECT_FALSE(grid.Set(605, 0, 1.0));    // beyond 60 deg C
  EXPECT_TRUE(grid.Set(100, 55, std::nullopt));
  EXPECT_EQ(grid.At(20, 10), 1.5);
  EXPECT_TRUE(grid.Known(20, 11));
  EXPECT_FALSE(grid.At(20, 11));
  EXPECT_FALSE(grid.Known(20, 12));
}

}  // namespace
}  // namespace aerimon::chart
