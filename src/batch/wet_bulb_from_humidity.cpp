// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/wet_bulb_from_humidity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "common/format_num.h"
#include "common/memo.h"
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

// Every temperature bar position as the relative humidity reads it (its
// kelvin store and saturation pressure): the positions a search visits,
// looked up without the bars' memo for each.
const std::array<psychro::Temperature, psychro::kTemperatureBar.Positions()>& BarTemperatures() {
  static const auto table = [] {
    std::array<psychro::Temperature, psychro::kTemperatureBar.Positions()> t;
    for (int w = 0; w < psychro::kTemperatureBar.Positions(); ++w) {
      t[w] = psychro::TemperatureAtBar(static_cast<std::int16_t>(w + psychro::kTemperatureBar.minimum));
    }
    return t;
  }();
  return table;
}

// What the search below needs of every position, in one table that is built
// once and small enough to stay in the fastest cache: as a wet bulb, its
// saturation pressure and stored kelvin; as a dry bulb, also the stored
// saturation pressure's share of a hundredth of a percent and its inverse.
// After the last position come as many more as make a power of two; they
// rise to an infinite saturation pressure, so that a search over the whole
// table always ends at or below the dry bulb's position, which reaches
// every threshold.
struct SearchEntry {
  double satPressure;  // kPa
  double kelvin;       // K, as stored
};
constexpr std::size_t kSearchPositions = 1024;
struct DryEntry {
  double kelvin;         // K, as stored
  double perHundredth;   // kPa of vapour pressure per hundredth of a percent
  double perKilopascal;  // hundredths of a percent per kPa of vapour pressure
};
struct SearchTables {
  std::array<SearchEntry, kSearchPositions> positions;
  std::array<DryEntry, psychro::kTemperatureBar.Positions()> dry;
};
const SearchTables& BuildSearchTables() {
  static_assert(psychro::kTemperatureBar.Positions() <= kSearchPositions);
  static const SearchTables tables = [] {
    SearchTables t;
    t.positions.fill({std::numeric_limits<double>::infinity(), 0});
    const auto& bars = BarTemperatures();
    for (std::size_t w = 0; w < bars.size(); ++w) {
      const double stored = static_cast<double>(static_cast<float>(bars[w].satPressure));
      t.positions[w] = {bars[w].satPressure, *bars[w].kelvin};
      t.dry[w] = {*bars[w].kelvin, stored / 10000, 10000 / stored};
    }
    return t;
  }();
  return tables;
}
// Inline, so that each search pays only the check that the tables are
// built.
inline const SearchTables& Tables() {
  static const SearchTables& tables = BuildSearchTables();
  return tables;
}

// The first position from 0 up to the dry bulb's whose shown humidity is at
// least `wanted` hundredths (0 <= wanted <= 10000, which the dry bulb's own
// position shows), what it shows and what the position below shows (none
// below 0, or where that one shows "< 0"). The pressure is at least 0, so
// the shown humidity rises with the position.
struct FirstShowing {
  std::int16_t position;
  std::int64_t shown;
  std::optional<std::int64_t> below;
};

// The relative humidity of a position by the psychrometer equation without
// its single-precision stores, in hundredths of a percent. At a pressure of
// 0 or more it lies within 0.0025 hundredths of the stored value's hundredths
// wherever the stored value is from 0 to 100: the stores of the wet bulb's
// saturation pressure and of the vapour pressure move the vapour pressure by
// at most 2^-24 of the wet bulb's saturation pressure each, which is at most
// the dry bulb's, so they move the humidity by at most 2 x 2^-24 of 100 %;
// the store of the result by 2^-24 of it, and the rest is double rounding.
double EstimatedHundredths(const DryEntry& dry, double perKelvin, const SearchEntry& wet) {
  return (wet.satPressure - (dry.kelvin - wet.kelvin) * perKelvin) * dry.perKilopascal;
}

// The first position whose estimate reaches half a hundredth below
// `wanted` lies on the position sought or next to it; the shown values of
// the positions then decide, from wherever it lands. The search is a binary
// search without branches, which compares the estimate's vapour pressure
// with the depression's share moved to the other side, so that each of its
// steps is a product and a sum. Each step waits on the one before, so a
// search alone is a chain of ten loads, products and sums: the searches of
// several rows therefore step together, four at a time, each filling the
// time the others wait.
struct Search {
  double perKelvin;    // kPa of vapour pressure per kelvin of depression
  double reach;        // kPa, the threshold the estimate is compared with
  std::size_t base;    // the positions found below it so far
};

Search StartSearch(std::int16_t dryPosition, double pressure, std::int64_t wanted) {
  const DryEntry& dry = Tables().dry[dryPosition];
  const double perKelvin = pressure * psychro::kPsychrometerCoefficient;
  return {perKelvin,
          (static_cast<double>(wanted) - 0.5) * dry.perHundredth + dry.kelvin * perKelvin, 0};
}

// One step of kWays searches, then the steps after it: each step's offset
// a constant and each search's place a pointer, so that a step is a load, a
// product, a sum, a comparison and a choice.
template <std::size_t kWays, std::size_t kHalf>
[[gnu::always_inline]] inline void SearchStep(const double (&perKelvin)[kWays],
                                              const double (&reach)[kWays],
                                              const SearchEntry* (&at)[kWays]) {
  for (std::size_t k = 0; k < kWays; ++k) {
    const SearchEntry& entry = at[k][kHalf - 1];
    at[k] = entry.satPressure + entry.kelvin * perKelvin[k] < reach[k] ? at[k] + kHalf : at[k];
  }
  if constexpr (kHalf > 1) SearchStep<kWays, kHalf / 2>(perKelvin, reach, at);
}

template <std::size_t kWays>
void SearchTogether(const std::array<SearchEntry, kSearchPositions>& positions, Search* searches) {
  double perKelvin[kWays], reach[kWays];
  const SearchEntry* at[kWays];
  for (std::size_t k = 0; k < kWays; ++k) {
    perKelvin[k] = searches[k].perKelvin;
    reach[k] = searches[k].reach;
    at[k] = positions.data();
  }
  SearchStep<kWays, kSearchPositions / 2>(perKelvin, reach, at);
  for (std::size_t k = 0; k < kWays; ++k) {
    searches[k].base = static_cast<std::size_t>(at[k] - positions.data());
  }
}

void RunSearches(std::span<Search> searches) {
  const auto& positions = Tables().positions;
  std::size_t i = 0;
  for (; i + 4 <= searches.size(); i += 4) SearchTogether<4>(positions, &searches[i]);
  for (; i < searches.size(); ++i) SearchTogether<1>(positions, &searches[i]);
}

// What a position shows, in hundredths, where the estimate cannot tell
// (kNoHumidity where it shows "< 0" or no value at all): the stored value's
// own. Rare, so kept out of the searches' way.
constexpr std::int64_t kNoHumidity = -1;
[[gnu::noinline]] std::int64_t ShownByStoredValue(std::int16_t dryPosition, int wetPosition,
                                                  double pressure) {
  const auto& bars = BarTemperatures();
  return ShownOf(psychro::RelativeHumidity(bars[dryPosition], bars[wetPosition], pressure))
      .value_or(kNoHumidity);
}

// From where a search landed (any position from 0 to the dry bulb's would
// do, the nearer the fewer steps), the first position that shows `wanted`.
// Inlined into the loops of searches, where it runs once per row.
[[gnu::always_inline]] inline FirstShowing FirstShowingFrom(std::int16_t dryPosition,
                                                            double pressure, std::int64_t wanted,
                                                            std::size_t landed) {
  const SearchTables& tables = Tables();
  const DryEntry& dry = tables.dry[dryPosition];
  const double perKelvin = pressure * psychro::kPsychrometerCoefficient;
  // What a position shows: where the estimate lies clear of a half
  // hundredth (and of 0) by far more than it can be off, with the 7
  // significant digits' rounding of the shown value (5e-4 hundredths below
  // 100 %; at 100 % the estimate lies next to a whole hundredth), the
  // estimate rounded; elsewhere the stored value's own.
  constexpr double kClear = 0.01;  // hundredths
  auto shownAt = [&](int w) -> std::int64_t {
    const double y = EstimatedHundredths(dry, perKelvin, tables.positions[w]);
    if (y >= kClear && y < 20000) {
      const auto whole = static_cast<std::int64_t>(y);
      const double fraction = y - static_cast<double>(whole);
      if (std::fabs(fraction - 0.5) > kClear) return whole + (fraction > 0.5 ? 1 : 0);
    } else if (y <= -kClear) {
      return kNoHumidity;
    }
    return ShownByStoredValue(dryPosition, w, pressure);
  };
  int w = std::min(static_cast<int>(landed), static_cast<int>(dryPosition));
  // wanted >= 0 > kNoHumidity. Where the search landed right, as it nearly
  // always does, the position and the one below it decide at once.
  std::int64_t shown = shownAt(w);
  std::int64_t shownBelow = w > 0 ? shownAt(w - 1) : kNoHumidity;
  if (shown < wanted) {
    while (shown < wanted && w < dryPosition) shown = shownAt(++w);
    shownBelow = w > 0 ? shownAt(w - 1) : kNoHumidity;
  }
  while (shownBelow >= wanted) {
    shown = shownBelow;
    --w;
    shownBelow = w > 0 ? shownAt(w - 1) : kNoHumidity;
  }
  return {static_cast<std::int16_t>(w), std::max<std::int64_t>(shown, 0),
          shownBelow == kNoHumidity ? std::nullopt : std::optional<std::int64_t>(shownBelow)};
}

FirstShowing FirstShowingAtLeast(std::int16_t dryPosition, double pressure,
                                 std::int64_t wanted) {
  Search search = StartSearch(dryPosition, pressure, wanted);
  RunSearches({&search, 1});
  return FirstShowingFrom(dryPosition, pressure, wanted, search.base);
}

// Wet = dry shows 100.00 at any finite pressure: the depression is 0, so
// the vapour pressure is the saturation pressure.
constexpr std::int64_t kTop = 10000;

// Whether the search decides the wet bulb: at or above 0 kPa the stored
// humidity rises with the wet bulb, and so does the shown one, so the
// positions that show one are those from the first at or above 0 up to the
// dry bulb's. Any other pressure is walked.
bool Searchable(std::int16_t dryPosition, double pressure) {
  return pressure >= 0 && std::isfinite(pressure) && psychro::kTemperatureBar.Holds(dryPosition);
}

// The humidity the search looks for: the first position that shows at
// least it is the nearest or the one above the nearest.
std::int64_t Wanted(const GivenHumidity& given) {
  return std::clamp<std::int64_t>(
      given.wholeHundredths() + (given.rest() == Rest::kNone ? 0 : 1), 0, kTop);
}

// The choice, from the first position that shows at least the given
// humidity and the one below it: the nearest is one of the two. Two
// positions never show the same humidity here (from one position to the
// next the vapour pressure rises by at least the saturation pressure's rise
// over 0.1 K, 0.0044 kPa, which the dry bulb's saturation pressure, at most
// 19.92 kPa, turns into 2 hundredths or more), so a tie is between these two
// only.
WetBulbChoice ChooseFrom(const FirstShowing& first, const GivenHumidity& given) {
  if (CompareWithGiven(first.shown, given) == 0) {
    return {WetBulbChoice::Outcome::kFound, first.position, 0, 0};
  }
  if (!first.below) return {WetBulbChoice::Outcome::kBelow, 0, kTop, first.shown};
  const bool lower = CompareDistances(*first.below, first.shown, given) <= 0;
  return {WetBulbChoice::Outcome::kFound,
          static_cast<std::int16_t>(first.position - (lower ? 1 : 0)), 0, 0};
}

// The choice where no search decides it: a pressure below 0 or not finite,
// a dry bulb off the bar, or a humidity above the one wet = dry shows.
WetBulbChoice ChooseWithoutSearch(std::int16_t dryPosition, double pressure,
                                  const GivenHumidity& given) {
  if (!Searchable(dryPosition, pressure)) return WalkEveryPosition(dryPosition, pressure, given);
  return {WetBulbChoice::Outcome::kAbove, 0, kTop,
          FirstShowingAtLeast(dryPosition, pressure, 0).shown};
}

bool NeedsSearch(std::int16_t dryPosition, double pressure, const GivenHumidity& given) {
  return Searchable(dryPosition, pressure) && CompareWithGiven(kTop, given) >= 0;
}

}  // namespace

std::optional<GivenHumidity> GivenHumidity::FromValue(double percent) {
  if (!std::isfinite(percent)) return std::nullopt;
  // Within 2^50 hundredths every whole and half hundredth is a double, as
  // the comparisons below need; beyond, the humidity stands as the bound.
  constexpr double kExact = static_cast<double>(std::int64_t{1} << 50) / 100;
  if (percent >= kExact) return GivenHumidity(kBound, Rest::kNone);
  if (percent <= -kExact) return GivenHumidity(-kBound, Rest::kNone);
  // Nearly always the product 100 x percent, rounded, tells at once: every
  // whole and half hundredth here is a double, and rounding keeps order, so
  // where the rounded product lies strictly between two of them, so does the
  // exact one. Its fraction is exact (the whole part is at least half of it).
  const double product = percent * 100.0;
  if (product > 0) {
    const auto whole = static_cast<std::int64_t>(product);
    const double fraction = product - static_cast<double>(whole);
    if (fraction != 0 && fraction != 0.5) {
      return GivenHumidity(whole, fraction < 0.5 ? Rest::kBelowHalf : Rest::kAboveHalf);
    }
  }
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

std::optional<GivenHumidity> GivenHumidity::FromPlainDecimal(std::string_view text) {
  // A humidity as the calculator shows it ("51.02"), told at once.
  if (const std::optional<GivenHumidity> shown = FromShownDecimal(text)) return shown;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Unsigned, so that a run of digits too long to take wraps harmlessly
  // before it is refused: at most 15 digits before the point, 10^17
  // hundredths, far inside the bound.
  std::uint64_t units = 0;
  while (i < n && IsDigit(text[i])) units = units * 10 + static_cast<unsigned>(text[i++] - '0');
  if (i > 15) return std::nullopt;
  const bool unitDigits = i > 0;
  auto whole = static_cast<std::int64_t>(units * 100);
  if (i == n) {
    if (!unitDigits) return std::nullopt;
    return GivenHumidity(whole, Rest::kNone);
  }
  if (text[i++] != '.') return std::nullopt;
  // The first two decimals are hundredths; the rest lies below a half, on
  // it or above it as its first digit and any other than 0 after it say.
  if (i < n && IsDigit(text[i])) {
    whole += (text[i++] - '0') * 10;
    if (i < n && IsDigit(text[i])) whole += text[i++] - '0';
  } else if (!unitDigits) {
    return std::nullopt;  // a point alone
  }
  if (i == n) return GivenHumidity(whole, Rest::kNone);
  if (!IsDigit(text[i])) return std::nullopt;
  const char first = text[i++];
  bool more = false;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    more = more || text[i] != '0';
  }
  const Rest rest = first == '0'  ? (more ? Rest::kBelowHalf : Rest::kNone)
                    : first < '5' ? Rest::kBelowHalf
                    : first > '5' || more ? Rest::kAboveHalf
                                          : Rest::kHalf;
  return GivenHumidity(whole, rest);
}

std::optional<GivenHumidity> GivenHumidity::FromText(std::string_view text) {
  text = TrimBlanks(text);
  if (const std::optional<GivenHumidity> plain = FromPlainDecimal(text)) return plain;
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
  if (!NeedsSearch(dryPosition, pressure, given)) {
    return ChooseWithoutSearch(dryPosition, pressure, given);
  }
  const std::int64_t wanted = Wanted(given);
  return ChooseFrom(FirstShowingAtLeast(dryPosition, pressure, wanted), given);
}

void WetBulbsForRelativeHumidity(std::span<const WetBulbQuery> queries,
                                 std::span<WetBulbChoice> choices) {
  // The searches of the queries that need one, side by side, in groups of
  // at most kTogether.
  constexpr std::size_t kTogether = 16;
  for (std::size_t start = 0; start < queries.size(); start += kTogether) {
    const std::size_t count = std::min(kTogether, queries.size() - start);
    std::array<Search, kTogether> searches;
    std::array<std::int64_t, kTogether> wanted;
    std::array<std::uint8_t, kTogether> searched;  // the query of each search, from start
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const WetBulbQuery& q = queries[start + i];
      if (NeedsSearch(q.dryPosition, q.pressure, q.relativeHumidity)) {
        wanted[n] = Wanted(q.relativeHumidity);
        searches[n] = StartSearch(q.dryPosition, q.pressure, wanted[n]);
        searched[n++] = static_cast<std::uint8_t>(i);
      } else {
        choices[start + i] = ChooseWithoutSearch(q.dryPosition, q.pressure, q.relativeHumidity);
      }
    }
    RunSearches({searches.data(), n});
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = start + searched[k];
      const WetBulbQuery& q = queries[i];
      choices[i] = ChooseFrom(FirstShowingFrom(q.dryPosition, q.pressure, wanted[k], searches[k].base),
                              q.relativeHumidity);
    }
  }
}

double RelativeHumidityOfDewPoint(std::int16_t dryPosition, double dewPoint) {
  return RelativeHumidityOfDewSaturation(dryPosition, psychro::SatPressure(dewPoint + 273.15));
}

double RelativeHumidityOfDewSaturation(std::int16_t dryPosition, double dewSaturation) {
  // The dry bulb's saturation pressure here is of its kelvin value in double
  // precision (not the single-precision store the relative humidity takes):
  // once per bar position.
  static Memo<double, psychro::kTemperatureBar.Positions()> drySaturation;
  auto compute = [dryPosition] { return psychro::SatPressure(dryPosition / 10.0 + 273.15); };
  const double dry =
      psychro::kTemperatureBar.Holds(dryPosition)
          ? drySaturation.Get(static_cast<std::size_t>(dryPosition - psychro::kTemperatureBar.minimum),
                              compute)
          : compute();
  return 100 * dewSaturation / dry;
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
