// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/wet_bulb_from_humidity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/format_num.h"
#include "common/text_chars.h"
#include "psychro/bars.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"

namespace aerimon::cli {
namespace {

using Rest = GivenHumidity::Rest;

// Hundredths are held within +-kBound, so that differences of two of them
// never overflow.
constexpr std::int64_t kBound = std::int64_t{1} << 60;

// The humidity a stored relative humidity shows, in hundredths; none where
// it shows "< 0" or no value.
std::optional<std::int64_t> ShownOf(const std::optional<float>& rh) {
  if (!rh || !(*rh >= 0)) return std::nullopt;
  unsigned long long shown;
  if (!ShownScaledInteger(*rh, 2, shown)) return kBound;  // beyond 2^53 hundredths
  return std::min(static_cast<std::int64_t>(shown), kBound);
}

// The humidity a position shows, in hundredths.
// The stored relative humidity of a wet-bulb position at a dry bulb read
// once.
std::optional<float> StoredAt(std::int16_t wetPosition, const psychro::Temperature& dry,
                              double pressure) {
  return psychro::RelativeHumidity(dry, psychro::TemperatureAtBar(wetPosition), pressure);
}

std::optional<std::int64_t> ShownHundredths(std::int16_t wetPosition,
                                            const psychro::Temperature& dry, double pressure) {
  return ShownOf(StoredAt(wetPosition, dry, pressure));
}

// Compares a humidity of whole hundredths n with the given humidity x:
// negative where n < x, 0 where equal, positive where n > x.
int CompareWithGiven(std::int64_t n, const GivenHumidity& x) {
  if (n != x.wholeHundredths()) return n < x.wholeHundredths() ? -1 : 1;
  return x.rest() == Rest::kNone ? 0 : -1;
}

// Which of two shown humidities a and b lies nearer the given one x:
// negative for a, positive for b, 0 where both are equally near. With x =
// k + f (k whole hundredths, 0 <= f < 1), a value n above k lies n - k - f
// from it, one at or below k lies k - n + f.
int CompareDistances(std::int64_t a, std::int64_t b, const GivenHumidity& x) {
  const std::int64_t k = x.wholeHundredths();
  const bool aAbove = a > k, bAbove = b > k;
  if (aAbove == bAbove) {
    const std::int64_t da = aAbove ? a - k : k - a, db = bAbove ? b - k : k - b;
    return da < db ? -1 : da > db ? 1 : 0;
  }
  // One above, one at or below: (A - f) against (B + f), that is A - B
  // against 2f.
  const bool swapped = !aAbove;
  const std::int64_t above = swapped ? b : a, below = swapped ? a : b;
  const std::int64_t difference = (above - k) - (k - below);
  const Rest f = x.rest();
  int aboveNearer;  // the sign of (A - f) - (B + f), negative: A nearer
  if (difference <= 0) {
    aboveNearer = difference == 0 && f == Rest::kNone ? 0 : -1;
  } else if (difference == 1) {
    aboveNearer = f == Rest::kHalf ? 0 : f == Rest::kAboveHalf ? -1 : 1;
  } else {
    aboveNearer = 1;
  }
  return swapped ? -aboveNearer : aboveNearer;
}

// Walks every position: for any pressure, whether or not the shown
// humidity rises with the wet bulb.
WetBulbChoice WalkEveryPosition(std::int16_t dryPosition, double pressure,
                                const GivenHumidity& given) {
  std::optional<std::int64_t> best, highest, lowest;
  std::int16_t bestPosition = 0;
  const psychro::Temperature dry = psychro::TemperatureAtBar(dryPosition);
  for (std::int16_t w = 0; w <= dryPosition; ++w) {
    const std::optional<std::int64_t> n = ShownHundredths(w, dry, pressure);
    if (!n) continue;
    if (!highest || *n > *highest) highest = n;
    if (!lowest || *n < *lowest) lowest = n;
    if (!best || CompareDistances(*n, *best, given) < 0) {
      best = n;
      bestPosition = w;
    }
  }
  if (!best) return {WetBulbChoice::Outcome::kNone, 0, 0, 0};
  if (CompareWithGiven(*highest, given) < 0) {
    return {WetBulbChoice::Outcome::kAbove, 0, *highest, *lowest};
  }
  if (CompareWithGiven(*lowest, given) > 0) {
    return {WetBulbChoice::Outcome::kBelow, 0, *highest, *lowest};
  }
  return {WetBulbChoice::Outcome::kFound, bestPosition, 0, 0};
}

// The stored relative humidity of a position as a number to search on;
// minus infinity where there is none.
double AsNumber(const std::optional<float>& rh) {
  return rh ? static_cast<double>(*rh) : -std::numeric_limits<double>::infinity();
}

// Where the stored humidity reaches `target`, estimated as a position with a
// fraction (at least 0): the psychrometer equation with the saturation
// pressure of the bars' positions joined by straight lines. That function
// of the position is convex and rising: the chord over the whole range
// crosses zero at or left of its root, and the line of a piece that does
// not hold the root crosses at or right of it, so from the piece under the
// chord's crossing each piece's crossing closes in from the right, and the
// piece that holds its own crossing holds the root. The exact stored values
// differ from the estimate only by the single-precision stores: the true
// first position is the estimate's, or next to it.
double EstimatePosition(const psychro::Temperature& dry, std::int16_t dryPosition,
                        double pressure, double target) {
  const double dryKelvin = *dry.kelvin;  // every position's is in range
  const double wanted = target / 100 * static_cast<double>(static_cast<float>(dry.satPressure));
  // The vapour pressure at a position less the one wanted.
  auto excess = [&](int w) {
    return psychro::TemperatureAtBar(static_cast<std::int16_t>(w)).satPressure -
           (dryKelvin - (w / 10.0 + 273.15)) * pressure * psychro::kPsychrometerCoefficient -
           wanted;
  };
  // At the dry bulb's own position the depression is 0.
  const double atZero = excess(0), atDry = dry.satPressure - wanted;
  if (!(atZero < 0)) return 0;
  // The straight piece from `piece` to `piece + 1`.
  int piece = std::clamp(static_cast<int>(std::floor(-atZero / (atDry - atZero) * dryPosition)), 0,
                         dryPosition - 1);
  for (int step = 0; step < 32; ++step) {
    const double low = excess(piece), high = excess(piece + 1);
    const double root = piece - low / (high - low);
    if (!(root >= piece && root <= piece + 1)) {
      const int next = std::clamp(static_cast<int>(std::floor(root)), 0, dryPosition - 1);
      if (next != piece) {
        piece = next;
        continue;
      }
    }
    return std::clamp(root, 0.0, static_cast<double>(dryPosition));
  }
  return piece;
}

// The first position in [0, dryPosition] whose stored humidity is at least
// `target`, where the dry bulb's own (100) is; with the stored humidity at it
// and at the position below (none below 0).
struct FirstReached {
  std::int16_t position;
  std::optional<float> at, below;
};

FirstReached FirstAtLeast(const psychro::Temperature& dry, std::int16_t dryPosition,
                          double pressure, double target) {
  auto stored = [&](int w) {
    return StoredAt(static_cast<std::int16_t>(w), dry, pressure);
  };
  const double estimate = EstimatePosition(dry, dryPosition, pressure, target);
  int w = std::clamp(static_cast<int>(std::ceil(estimate)), 0, static_cast<int>(dryPosition));
  std::optional<float> at = stored(w);
  if (AsNumber(at) >= target) {
    while (true) {
      if (w == 0) return {0, at, std::nullopt};
      const std::optional<float> below = stored(w - 1);
      if (AsNumber(below) < target) return {static_cast<std::int16_t>(w), at, below};
      --w;
      at = below;
    }
  }
  while (true) {
    const std::optional<float> above = stored(w + 1);
    if (AsNumber(above) >= target) return {static_cast<std::int16_t>(w + 1), above, at};
    ++w;
    at = above;
  }
}

}  // namespace

std::optional<GivenHumidity> GivenHumidity::FromValue(double percent) {
  if (!std::isfinite(percent)) return std::nullopt;
  // Within 2^50 hundredths every whole and half hundredth is a double, as
  // the comparisons below need; beyond, the humidity stands as the bound.
  constexpr double kExact = static_cast<double>(std::int64_t{1} << 50) / 100;
  if (percent >= kExact) return GivenHumidity(kBound, Rest::kNone);
  if (percent <= -kExact) return GivenHumidity(-kBound, Rest::kNone);
  // 100 x percent - c with one rounding: its sign is the sign of the exact
  // difference, since c is a whole or half hundredth.
  auto sign = [percent](double c) {
    const double d = std::fma(percent, 100.0, -c);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
  };
  auto k = static_cast<std::int64_t>(std::floor(percent * 100.0));
  if (sign(static_cast<double>(k)) < 0) --k;
  if (sign(static_cast<double>(k) + 1) >= 0) ++k;
  if (sign(static_cast<double>(k)) == 0) return GivenHumidity(k, Rest::kNone);
  const int half = sign(static_cast<double>(k) + 0.5);
  return GivenHumidity(k, half < 0 ? Rest::kBelowHalf : half == 0 ? Rest::kHalf : Rest::kAboveHalf);
}

std::optional<GivenHumidity> GivenHumidity::FromText(std::string_view text) {
  text = TrimBlanks(text);
  // sign? digits with at most one point (at least one digit), then
  // optionally E or e, sign? and digits: the form TextToNumber reads.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissaStart = i;
  std::size_t significant = 0, afterPoint = 0;  // digits from the first nonzero one
  bool point = false, digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digit = true;
      if (significant > 0 || c != '0') ++significant;
      if (point) ++afterPoint;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return std::nullopt;
  const std::size_t mantissaEnd = i;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool down = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) down = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return std::nullopt;
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000LL);
    }
    if (down) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  // The value is the significant digits x 10^(exponent - digits after the
  // point); in hundredths, the first `wholeDigits` of them are the whole
  // part (with zeros after them where that is more than there are), the
  // rest the fraction.
  const long long wholeDigits = static_cast<long long>(significant) + exponent + 2 -
                                static_cast<long long>(afterPoint);
  std::int64_t whole = 0;
  Rest rest = Rest::kNone;
  bool firstOfFraction = true, restAfterFirst = false;
  char firstFraction = '0';
  long long index = 0;
  for (std::size_t j = mantissaStart; j < mantissaEnd; ++j) {
    const char c = text[j];
    if (c == '.' || (index == 0 && c == '0')) continue;  // the point, and zeros before the digits
    if (index < wholeDigits) {
      whole = whole > (kBound - (c - '0')) / 10 ? kBound : whole * 10 + (c - '0');
    } else if (firstOfFraction) {
      // A fraction that starts with zeros the digits do not hold is below a
      // half.
      firstFraction = index == wholeDigits ? c : '0';
      restAfterFirst = index != wholeDigits && significant > 0;
      firstOfFraction = false;
    } else if (c != '0') {
      restAfterFirst = true;
    }
    ++index;
  }
  for (long long zeros = wholeDigits - index; zeros > 0 && whole != 0 && whole < kBound; --zeros) {
    whole = whole > kBound / 10 ? kBound : whole * 10;
  }
  if (!firstOfFraction) {
    if (firstFraction == '0') {
      rest = restAfterFirst ? Rest::kBelowHalf : Rest::kNone;
    } else if (firstFraction < '5') {
      rest = Rest::kBelowHalf;
    } else if (firstFraction > '5' || restAfterFirst) {
      rest = Rest::kAboveHalf;
    } else {
      rest = Rest::kHalf;
    }
  }
  if (!negative) return GivenHumidity(whole, rest);
  // -(k + f) = -(k + 1) + (1 - f)
  switch (rest) {
    case Rest::kNone: return GivenHumidity(-whole, Rest::kNone);
    case Rest::kBelowHalf: return GivenHumidity(-whole - 1, Rest::kAboveHalf);
    case Rest::kHalf: return GivenHumidity(-whole - 1, Rest::kHalf);
    case Rest::kAboveHalf: return GivenHumidity(-whole - 1, Rest::kBelowHalf);
  }
  return std::nullopt;
}

WetBulbChoice WetBulbForRelativeHumidity(std::int16_t dryPosition, double pressure,
                                         const GivenHumidity& given) {
  // At or above 0 kPa the stored humidity rises with the wet bulb, and so
  // does the shown one: the positions that show one are those from the
  // first at or above 0 up to the dry bulb's. Any other pressure is walked.
  if (!(pressure >= 0) || !std::isfinite(pressure) || dryPosition < 0) {
    return WalkEveryPosition(dryPosition, pressure, given);
  }
  const psychro::Temperature dry = psychro::TemperatureAtBar(dryPosition);
  // Wet = dry shows 100.00 at any finite pressure: the depression is 0, so
  // the vapour pressure is the saturation pressure.
  constexpr std::int64_t top = 10000;
  auto lowestShown = [&] {
    return ShownOf(FirstAtLeast(dry, dryPosition, pressure, 0.0).at).value_or(top);
  };
  if (CompareWithGiven(top, given) < 0) {
    return {WetBulbChoice::Outcome::kAbove, 0, top, lowestShown()};
  }
  // Below the stored humidity x - 0.01 - |x| 1e-6, a position shows less
  // than x (the shown value is the stored one to 7 significant digits, then
  // to two decimals): the first position with a shown value of at least x
  // is at most a few steps up from the first one above that.
  const double x = (static_cast<double>(given.wholeHundredths()) + 0.5) / 100;
  const double start = std::max(x - 0.01 - 0.005 - std::fabs(x) * 1e-6, 0.0);
  const FirstReached first = FirstAtLeast(dry, dryPosition, pressure, start);
  std::int16_t w = first.position;
  std::int64_t shown = ShownOf(first.at).value_or(0);
  std::optional<std::int64_t> below;  // what the position below shows, once needed
  bool belowKnown = false;
  while (CompareWithGiven(shown, given) < 0) {
    ++w;
    below = shown;
    belowKnown = true;
    shown = *ShownHundredths(w, dry, pressure);
  }
  if (CompareWithGiven(shown, given) == 0) return {WetBulbChoice::Outcome::kFound, w, 0, 0};
  // The humidity lies between the position below and this one.
  if (!belowKnown) below = ShownOf(first.below);
  if (!below) return {WetBulbChoice::Outcome::kBelow, 0, top, shown};
  if (CompareDistances(*below, shown, given) > 0) return {WetBulbChoice::Outcome::kFound, w, 0, 0};
  // The lower one, or a tie: the lowest position showing that value.
  std::int16_t lower = static_cast<std::int16_t>(w - 1);
  while (lower > 0 &&
         ShownHundredths(static_cast<std::int16_t>(lower - 1), dry, pressure) == below) {
    --lower;
  }
  return {WetBulbChoice::Outcome::kFound, lower, 0, 0};
}

double RelativeHumidityOfDewPoint(std::int16_t dryPosition, double dewPoint) {
  return 100 * psychro::SatPressure(dewPoint + 273.15) /
         psychro::SatPressure(dryPosition / 10.0 + 273.15);
}

std::optional<std::int16_t> WetBulbPositionForRelativeHumidity(std::int16_t dryPosition,
                                                               double pressure,
                                                               double relativeHumidity) {
  const std::optional<GivenHumidity> given = GivenHumidity::FromValue(relativeHumidity);
  if (!given) return std::nullopt;
  const WetBulbChoice choice = WetBulbForRelativeHumidity(dryPosition, pressure, *given);
  if (choice.outcome != WetBulbChoice::Outcome::kFound) return std::nullopt;
  return choice.wetPosition;
}

std::optional<std::int16_t> WetBulbPositionForDewPoint(std::int16_t dryPosition, double pressure,
                                                       double dewPoint) {
  return WetBulbPositionForRelativeHumidity(dryPosition, pressure,
                                            RelativeHumidityOfDewPoint(dryPosition, dewPoint));
}

}  // namespace aerimon::cli
