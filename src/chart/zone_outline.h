// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline of an envelope of air states (the batch tool's --zone) on the
// chart: the dry bulbs and moisture contents inside its limits on the dry
// bulb, the relative humidity and the dew point, at the chart's pressure.
//
// Whether a state lies inside is decided by the ASHRAE 2017 handbook's
// relations (batch/zones.h), so its edges are drawn by the same ones: a
// relative-humidity limit is the curve of moisture content 0.621945 pw / (p -
// pw) with pw that share of the saturation pressure, a dew-point limit the
// level of the saturation content at that dew point, a dry-bulb limit a
// line of constant dry bulb.
#include <limits>
#include <string>
#include <vector>

namespace aerimon::chart {

struct ZoneLimits {
  std::string name;   // the zone's name, for a document's readers
  std::string label;  // what the chart writes beside it ("A1: 26.9 %")
  // Inclusive limits; an open end is an infinity.
  double dryLow = -std::numeric_limits<double>::infinity();  // deg C
  double dryHigh = std::numeric_limits<double>::infinity();
  double rhLow = -std::numeric_limits<double>::infinity();   // %
  double rhHigh = std::numeric_limits<double>::infinity();
  double dewLow = -std::numeric_limits<double>::infinity();  // deg C
  double dewHigh = std::numeric_limits<double>::infinity();
};

struct ZonePoint {
  double dryC, moisture;  // deg C, kg/kg of dry air
};

// The zone's outline at `pressure` (kPa) within the chart's range (dry bulb
// 0 to 60 deg C, moisture content 0 to `moistureTop`, and no wetter than
// saturation): along its lower edge from the driest dry bulb to the warmest,
// then back along its upper edge. Empty where no part of the zone lies on
// the chart.
std::vector<ZonePoint> ZoneOutline(const ZoneLimits& zone, double pressure, double moistureTop);

}  // namespace aerimon::chart
