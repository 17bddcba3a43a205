// SPDX-License-Identifier: GPL-3.0-or-later
#include "ashrae/ashrae2017.h"

#include <cmath>

namespace aerimon::ashrae2017 {
namespace {

constexpr double kZeroCelsius = 273.15;  // K
constexpr double kTriplePoint = 0.01;    // deg C

// ln(pws / Pa) over ice (eq 5) and over water (eq 6), T in kelvin.
double LnSatPressureIce(double t) {
  constexpr double c1 = -5.6745359e3, c2 = 6.3925247, c3 = -9.6778430e-3,
                   c4 = 6.2215701e-7, c5 = 2.0747825e-9, c6 = -9.4840240e-13,
                   c7 = 4.1635019;
  return c1 / t + c2 + c3 * t + c4 * t * t + c5 * t * t * t + c6 * t * t * t * t +
         c7 * std::log(t);
}

double LnSatPressureWater(double t) {
  constexpr double c8 = -5.8002206e3, c9 = 1.3914993, c10 = -4.8640239e-2,
                   c11 = 4.1764768e-5, c12 = -1.4452093e-8, c13 = 6.5459673;
  return c8 / t + c9 + c10 * t + c11 * t * t + c12 * t * t * t + c13 * std::log(t);
}

// d ln(pws) / dT, for the dew-point iteration.
double LnSatPressureSlope(double celsius) {
  const double t = celsius + kZeroCelsius;
  if (celsius < kTriplePoint) {
    return 5.6745359e3 / (t * t) - 9.6778430e-3 + 2 * 6.2215701e-7 * t +
           3 * 2.0747825e-9 * t * t - 4 * 9.4840240e-13 * t * t * t + 4.1635019 / t;
  }
  return 5.8002206e3 / (t * t) - 4.8640239e-2 + 2 * 4.1764768e-5 * t -
         3 * 1.4452093e-8 * t * t + 6.5459673 / t;
}

double LnSatPressureKPa(double celsius) {
  const double t = celsius + kZeroCelsius;
  const double lnPa = celsius < kTriplePoint ? LnSatPressureIce(t) : LnSatPressureWater(t);
  return lnPa - std::log(1000.0);
}

constexpr double kLowest = -100.0;  // deg C, the equations' range
constexpr double kHighest = 200.0;

}  // namespace

std::optional<double> StandardAtmospherePressure(double altitude) {
  const double base = 1 - 2.25577e-5 * altitude;
  if (!(base > 0)) return std::nullopt;
  return 101.325 * std::pow(base, 5.2559);
}

double SatPressure(double celsius) { return std::exp(LnSatPressureKPa(celsius)); }

std::optional<double> SatHumidityRatio(double celsius, double pressure) {
  const double pws = SatPressure(celsius);
  if (!(pressure > pws)) return std::nullopt;
  return kMolarMassRatio * pws / (pressure - pws);
}

std::optional<double> HumidityRatioFromWetBulb(double dry, double wet, double pressure) {
  const auto wsWet = SatHumidityRatio(wet, pressure);
  if (!wsWet) return std::nullopt;
  if (wet >= 0) {  // eq 33: liquid water at the wet bulb
    return ((2501 - 2.326 * wet) * *wsWet - 1.006 * (dry - wet)) /
           (2501 + 1.86 * dry - 4.186 * wet);
  }
  // eq 35: ice at the wet bulb
  return ((2830 - 0.24 * wet) * *wsWet - 1.006 * (dry - wet)) /
         (2830 + 1.86 * dry - 2.1 * wet);
}

double VapourPressure(double humidityRatio, double pressure) {
  return pressure * humidityRatio / (kMolarMassRatio + humidityRatio);
}

double Enthalpy(double dry, double humidityRatio) {
  return 1.006 * dry + humidityRatio * (2501 + 1.86 * dry);
}

double SpecificVolume(double dry, double humidityRatio, double pressure) {
  return 0.287042 * (dry + kZeroCelsius) * (1 + 1.607858 * humidityRatio) / pressure;
}

std::optional<double> DewPoint(double vapourPressure) {
  if (!(vapourPressure > 0) || !std::isfinite(vapourPressure)) return std::nullopt;
  const double target = std::log(vapourPressure);
  // ln pws rises strictly with the temperature on each side of the triple
  // point and steps up by a few parts in 1e5 across it, so the bracket
  // [low, high] always holds the one crossing.
  double low = kLowest, high = kHighest;
  if (LnSatPressureKPa(low) > target || LnSatPressureKPa(high) < target) return std::nullopt;
  double t = 0.5 * (low + high);
  // Newton steps converge quadratically; a step that leaves the bracket is
  // replaced by bisection. 200 iterations bound even the bisection path
  // (300 K down to far below 1e-9 K takes about 40 halvings).
  for (int i = 0; i < 200; ++i) {
    const double f = LnSatPressureKPa(t) - target;
    if (f > 0) high = t; else low = t;
    double next = t - f / LnSatPressureSlope(t);
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (std::fabs(next - t) < 1e-9 || high - low < 1e-9) return next;
    t = next;
  }
  return t;
}

Figures ComputeFigures(double dry, double wet, double pressure) {
  Figures f;
  const auto w = HumidityRatioFromWetBulb(dry, wet, pressure);
  if (!w || *w < 0 || !(pressure > 0)) return f;
  const double pw = VapourPressure(*w, pressure);
  const double pws = SatPressure(dry);
  f.moistureContent = *w;
  f.relativeHumidity = 100 * pw / pws;
  f.enthalpy = Enthalpy(dry, *w);
  f.absoluteHumidity = 1000 * *w / SpecificVolume(dry, *w, pressure);
  f.dewPoint = DewPoint(pw);
  return f;
}

}  // namespace aerimon::ashrae2017
