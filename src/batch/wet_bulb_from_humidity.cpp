// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/wet_bulb_from_humidity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/format_num.h"
#include "common/text_chars.h"
#include "common/text_to_number.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"

namespace aerimon::cli {
namespace {

using Rest = GivenHumidity::Rest;

// Hundredths are held within +-kBound, so that differences of two of them
// never overflow.
constexpr std::int64_t kBound = std::int64_t{1} << 60;

// The humidity a position shows, in hundredths; none where it shows "< 0"
// or no value.
std::optional<std::int64_t> ShownHundredths(std::int16_t wetPosition, std::int16_t dryPosition,
                                            double pressure) {
  const std::optional<float> rh = psychro::RelativeHumidity(wetPosition, dryPosition, pressure);
  if (!rh || !(*rh >= 0)) return std::nullopt;
  unsigned long long shown;
  if (!ShownScaledInteger(*rh, 2, shown)) return kBound;  // beyond 2^53 hundredths
  return std::min(static_cast<std::int64_t>(shown), kBound);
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
  for (std::int16_t w = 0; w <= dryPosition; ++w) {
    const std::optional<std::int64_t> n = ShownHundredths(w, dryPosition, pressure);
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
double StoredHumidity(std::int16_t wetPosition, std::int16_t dryPosition, double pressure) {
  const std::optional<float> rh = psychro::RelativeHumidity(wetPosition, dryPosition, pressure);
  return rh ? static_cast<double>(*rh) : -std::numeric_limits<double>::infinity();
}

// The first position in [0, dryPosition] whose stored humidity is at least
// `target`, where the last one is known to be. The stored humidity rises
// with the wet bulb and nearly in proportion, so each step guesses by
// interpolating between the ends of the bracket and then looks at the
// guess's neighbour: a few evaluations find it.
std::int16_t FirstAtLeast(std::int16_t dryPosition, double pressure, double target) {
  const double first = StoredHumidity(0, dryPosition, pressure);
  if (first >= target) return 0;
  // Invariant: below(a) < target <= at(b).
  int a = 0, b = dryPosition;
  double va = first, vb = StoredHumidity(static_cast<std::int16_t>(b), dryPosition, pressure);
  while (b - a > 1) {
    int guess = (a + b) / 2;
    if (std::isfinite(va) && vb > va) {
      const double share = (target - va) / (vb - va);
      guess = a + static_cast<int>(std::ceil(share * (b - a)));
      guess = std::clamp(guess, a + 1, b - 1);
    }
    const double v = StoredHumidity(static_cast<std::int16_t>(guess), dryPosition, pressure);
    if (v >= target) {
      b = guess;
      vb = v;
      if (b - a > 1) {
        const double below = StoredHumidity(static_cast<std::int16_t>(b - 1), dryPosition, pressure);
        if (below < target) return static_cast<std::int16_t>(b);
        b -= 1;
        vb = below;
      }
    } else {
      a = guess;
      va = v;
      if (b - a > 1) {
        const double above = StoredHumidity(static_cast<std::int16_t>(a + 1), dryPosition, pressure);
        if (above >= target) return static_cast<std::int16_t>(a + 1);
        a += 1;
        va = above;
      }
    }
  }
  return static_cast<std::int16_t>(b);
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
  if (!TextToNumber(text)) return std::nullopt;  // also checks the form read below
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The value is digits x 10^exponent: the digits without the point, and
  // the exponent written less the number of digits after the point.
  const std::size_t e = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view written = text.substr(e + 1);
    const bool down = written.front() == '-';
    if (written.front() == '+' || written.front() == '-') written.remove_prefix(1);
    for (char c : written) exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
    if (down) exponent = -exponent;
  }
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa.substr(0, point));
  if (point != std::string_view::npos) {
    digits += mantissa.substr(point + 1);
    exponent -= static_cast<long long>(mantissa.size() - point - 1);
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // In hundredths: digits x 10^(exponent + 2), cut into its whole part and
  // the digits after the point.
  const long long shift = exponent + 2;
  std::int64_t whole = 0;
  std::string_view fraction;
  auto append = [&whole](int digit) {
    whole = whole > (kBound - digit) / 10 ? kBound : whole * 10 + digit;
  };
  auto addDigits = [&](std::string_view wholeDigits, long long zeros) {
    for (char c : wholeDigits) append(c - '0');
    for (long long i = 0; i < zeros && whole != 0 && whole < kBound; ++i) append(0);
  };
  if (shift >= 0) {
    addDigits(digits, shift);
  } else if (static_cast<unsigned long long>(-shift) < digits.size()) {
    const std::size_t cut = digits.size() - static_cast<std::size_t>(-shift);
    addDigits(std::string_view(digits).substr(0, cut), 0);
    fraction = std::string_view(digits).substr(cut);
  } else {
    // All digits after the point, with -shift - size zeros before them.
    const bool leadingZeros = static_cast<unsigned long long>(-shift) > digits.size();
    if (!digits.empty()) {
      if (leadingZeros) {
        // The first digit after the point is 0: below a half.
        return negative ? GivenHumidity(-1, Rest::kAboveHalf) : GivenHumidity(0, Rest::kBelowHalf);
      }
      fraction = digits;
    }
  }
  Rest rest = Rest::kNone;
  if (fraction.find_first_not_of('0') != std::string_view::npos) {
    if (fraction.front() < '5') {
      rest = Rest::kBelowHalf;
    } else if (fraction.front() > '5' ||
               fraction.substr(1).find_first_not_of('0') != std::string_view::npos) {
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
  const std::optional<std::int64_t> top = ShownHundredths(dryPosition, dryPosition, pressure);
  if (!top) return WalkEveryPosition(dryPosition, pressure, given);
  auto lowestShown = [&] {
    const std::int16_t w = FirstAtLeast(dryPosition, pressure, 0.0);
    return ShownHundredths(w, dryPosition, pressure).value_or(*top);
  };
  if (CompareWithGiven(*top, given) < 0) {
    return {WetBulbChoice::Outcome::kAbove, 0, *top, lowestShown()};
  }
  // Below the stored humidity x - 0.01 - |x| 1e-6, a position shows less
  // than x (the shown value is the stored one to 7 significant digits, then
  // to two decimals): the first position with a shown value of at least x
  // is at most a few steps up from the first one above that.
  const double x = (static_cast<double>(given.wholeHundredths()) + 0.5) / 100;
  const double start = std::max(x - 0.01 - 0.005 - std::fabs(x) * 1e-6, 0.0);
  std::int16_t w = FirstAtLeast(dryPosition, pressure, start);
  std::int64_t shown = ShownHundredths(w, dryPosition, pressure).value_or(0);
  while (CompareWithGiven(shown, given) < 0) {
    ++w;
    shown = *ShownHundredths(w, dryPosition, pressure);
  }
  if (CompareWithGiven(shown, given) == 0) return {WetBulbChoice::Outcome::kFound, w, 0, 0};
  // The humidity lies between the position below and this one.
  const std::optional<std::int64_t> below =
      w > 0 ? ShownHundredths(static_cast<std::int16_t>(w - 1), dryPosition, pressure)
            : std::nullopt;
  if (!below) return {WetBulbChoice::Outcome::kBelow, 0, *top, shown};
  if (CompareDistances(*below, shown, given) > 0) return {WetBulbChoice::Outcome::kFound, w, 0, 0};
  // The lower one, or a tie: the lowest position showing that value.
  std::int16_t lower = static_cast<std::int16_t>(w - 1);
  while (lower > 0 &&
         ShownHundredths(static_cast<std::int16_t>(lower - 1), dryPosition, pressure) == below) {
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
