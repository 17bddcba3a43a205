// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/curves.h"

#include <cmath>
#include <cstdint>

#include "ashrae/ashrae2017.h"
#include "chart/engine_adapter.h"

namespace aerimon::chart {
namespace {

// Traces the chart's curves as lists of air states, each with its dry bulb, moisture content and
// enthalpy. Sweeps step through the dry bulbs and ask the engine for the other two figures; where
// it has none, a curve is split, ended or left without that vertex. Bisect supplies the points
// between steps, such as where a line meets saturation or dry air. Sweeps count in whole tenths
// and divide only at the end, so rounding does not build up and vertices match the grid states.
double TenthDry(int tenth) { return tenth / 10.0; }

}  // namespace

double Bisect(double a, double b, const std::function<double(double)>& f) {
  double fa = f(a);
  for (int i = 0; i < 40; ++i) {
    const double m = (a + b) / 2;
    const double fm = f(m);
    // The end a keeps the sign it began with, so the crossing stays between a and b. Forty
    // halvings shrink 60 deg C to about 5e-11. With no change of sign, the result drifts to b.
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return (a + b) / 2;
}

std::optional<AirPoint> AirAt(double dryC, double relativeHumidity, double pressure) {
  const auto g = MoistureContent(dryC, relativeHumidity, pressure);
  const auto h = Enthalpy(dryC, relativeHumidity);
  if (!g || !h) return std::nullopt;
  return AirPoint{dryC, *g, *h};
}

std::optional<AirPoint> AirWithMoisture(double dryC, double moisture, double pressure) {
  const auto gs = SaturationMoisture(dryC, pressure);
  // Also keeps the division below from a zero saturation content.
  if (!gs || !(*gs > 0)) return std::nullopt;
  const auto h = Enthalpy(dryC, 100 * moisture / *gs);
  if (!h) return std::nullopt;
  return AirPoint{dryC, moisture, *h};
}

std::vector<AirCurve> CurveOverDry(const std::function<std::optional<AirPoint>(double)>& at) {
  std::vector<AirCurve> pieces(1);
  for (int tenth = 0; tenth <= psychro::kTemperatureBar.maximum; ++tenth) {
    if (const auto p = at(TenthDry(tenth))) {
      pieces.back().push_back(*p);
    } else if (!pieces.back().empty()) {
      // A new piece is opened only after a filled one, so a gap of many steps splits the curve
      // once; an empty piece left at the end is dropped below.
      pieces.emplace_back();
    }
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

std::optional<double> SaturationDry(double g, double pressure) {
  auto excess = [&](double t) {
    const auto gs = SaturationMoisture(t, pressure);
    return gs ? *gs - g : 1.0;  // no value: so much vapour the air cannot hold it
  };
  // Saturation exactly at 0 deg C gives none as well. Past this test and the next, the excess is
  // negative at 0 and not at kMaxDry, as Bisect needs.
  if (excess(0) >= 0) return std::nullopt;
  if (excess(kMaxDry) < 0) return kMaxDry;
  return Bisect(0, kMaxDry, excess);
}

AirCurve WetBulbLine(int wetTenth, double pressure) {
  AirCurve line;
  const double tw = TenthDry(wetTenth);
  // Dry bulb equal to wet bulb is saturation, so the line starts there.
  for (int tenth = wetTenth; tenth <= psychro::kTemperatureBar.maximum; ++tenth) {
    const auto dry = static_cast<std::int16_t>(tenth);
    const auto wet = static_cast<std::int16_t>(wetTenth);
    const auto g = GridMoistureContent(dry, wet, pressure);
    const auto h = GridEnthalpy(dry, wet, pressure);
    if (!g || !h) {
      // The line meets dry air between the last vertex and this one.
      if (!line.empty()) {
        // The humidity is positive at the last vertex and falls towards the failing one; no value
        // counts as -1 to give Bisect its change of sign.
        const double t = Bisect(line.back().dryC, TenthDry(tenth), [&](double d) {
          return RelativeHumidity(d, tw, pressure).value_or(-1);
        });
        if (const auto dryAir = Enthalpy(t, 0)) line.push_back({t, 0, *dryAir});
      }
      break;
    }
    line.push_back({TenthDry(tenth), *g, *h});
  }
  return line;
}

AirCurve EnthalpyLine(double h, double pressure) {
  auto at = [](double t, double rh) { return Enthalpy(t, rh).value_or(0); };
  AirCurve line;
  const double satLow = 0, satHigh = kMaxDry;
  // No air between 0 and kMaxDry has this enthalpy: even saturated air at the top holds less, or
  // dry air at 0 holds more.
  if (at(satHigh, 100) < h || at(satLow, 0) > h) return line;
  const double tSaturated =
      at(satLow, 100) >= h ? satLow
                           : Bisect(satLow, satHigh, [&](double t) { return at(t, 100) - h; });
  const double tDry =
      at(satHigh, 0) <= h ? satHigh
                          : Bisect(satLow, satHigh, [&](double t) { return at(t, 0) - h; });
  auto add = [&](double t) {
    double rh;
    // At the two ends bisection may land a hair outside the range, so the humidity is pinned to
    // 100 or 0 there instead of being searched for.
    if (at(t, 100) <= h) {
      rh = 100;
    } else if (at(t, 0) >= h) {
      rh = 0;
    } else {
      rh = Bisect(0, 100, [&](double r) { return at(t, r) - h; });
    }
    if (const auto g = MoistureContent(t, rh, pressure)) line.push_back({t, *g, h});
  };
  // The whole degrees after this start strictly above it: from 12.3 the next vertex is at 13, and
  // from 12 exactly it is also 13, so none is doubled.
  add(tSaturated);
  // Enthalpy lines are all but straight (the correction is the same all
  // along one): a vertex every degree.
  for (int tenth = static_cast<int>(std::floor(tSaturated)) * 10 + 10; TenthDry(tenth) < tDry;
       tenth += 10) {
    add(TenthDry(tenth));
  }
  add(tDry);
  return line;
}

AirCurve Isotherm(double dryC, double pressure) {
  AirCurve line;
  for (int rh = 0; rh <= 100; ++rh) {
    if (const auto p = AirAt(dryC, rh, pressure)) line.push_back(*p);
  }
  return line;
}

std::optional<AirPoint> ReferenceAirAt(double dryC, double relativeHumidity, double pressure) {
  // Eqs 5, 6 and 22 for the moisture content, 32 for the enthalpy.
  const double pw = relativeHumidity / 100 * ashrae2017::SatPressure(dryC);
  // Keeps the divisor below positive.
  if (!(pressure > pw)) return std::nullopt;
  const double w = ashrae2017::kMolarMassRatio * pw / (pressure - pw);
  return AirPoint{dryC, w, ashrae2017::Enthalpy(dryC, w)};
}

}  // namespace aerimon::chart
