// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shaded map of one quantity over the dry-bulb/wet-bulb plane of the
// calculator's bars (0 to 60 deg C, the wet bulb at or below the dry bulb):
// the value of every grid state shaded by band, the bands' edges drawn as
// contour lines with their values on them, and a legend of the bands. The
// accuracy page draws the calculator's differences from the ASHRAE 2017
// figures this way.
#include <optional>
#include <string>
#include <vector>

#include "chart/scene.h"

namespace aerimon::chart {

inline constexpr double kMapWidth = 1000;  // px
inline constexpr double kMapHeight = 760;

// Values on the grid of states dry = i * step, wet = j * step tenths of a
// degree (0 <= j <= i <= 600 / step); none where a state has no value.
class PlaneGrid {
 public:
  explicit PlaneGrid(int stepTenths);
  int step() const { return step_; }
  int points() const { return points_; }  // per axis
  // Sets the value of the state at these bar positions; false where the
  // positions are not on the grid or the wet bulb is above the dry bulb.
  bool Set(int dryTenths, int wetTenths, std::optional<double> value);
  // The value at grid indices; none off the grid or above the diagonal.
  std::optional<double> At(int i, int j) const;
  // True where the state at grid indices was set (with or without a value).
  bool Known(int i, int j) const;

 private:
  int step_;
  int points_;
  std::vector<std::optional<double>> values_;
  std::vector<bool> known_;
};

struct DifferenceMapSettings {
  std::string title;     // above the plot
  std::string subtitle;  // a second line, smaller
  std::string unit;      // of the values, for the legend ("K", "%-points")
  // The band edges, rising; each is drawn as a contour line. The band that
  // holds zero is left nearly white, the bands below it blue and above it
  // red, darker the further they lie from zero.
  std::vector<double> levels;
};

Scene LayOutDifferenceMap(const PlaneGrid& grid, const DifferenceMapSettings& settings,
                          const TextMetrics& metrics);

// A level as its contour label writes it: FormatNum with as few decimals
// as it needs, at most three.
std::string LevelText(double level);

}  // namespace aerimon::chart
