// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/wet_bulb_from_humidity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/result_texts.h"
#include "psychro/bars.h"
#include "psychro/relative_humidity.h"

namespace aerimon::cli {
namespace {

using Wide = __int128;
using Outcome = WetBulbChoice::Outcome;

// A number as an exact fraction p / q.
struct Fraction {
  Wide p, q;
};

// A decimal text of the test's own ("51.02", "-0.005", at most 9 decimals).
Fraction FractionOfText(const std::string& text) {
  Wide p = 0, q = 1;
  bool negative = false, afterPoint = false;
  for (char c : text) {
    if (c == '-') negative = true;
    else if (c == '.') afterPoint = true;
    else {
      p = p * 10 + (c - '0');
      if (afterPoint) q *= 10;
    }
  }
  return {negative ? -p : p, q};
}

// A double's exact value (the test's values are far from the ends of the
// range).
Fraction FractionOfValue(double value) {
  int exponent;
  const double mantissa = std::frexp(value, &exponent);  // value = m x 2^e, 0.5 <= |m| < 1
  Wide p = static_cast<Wide>(std::ldexp(mantissa, 53));
  exponent -= 53;
  Wide q = 1;
  for (; exponent > 0; --exponent) p *= 2;
  for (; exponent < 0; ++exponent) q *= 2;
  return {p, q};
}

// The relative humidity every wet-bulb position shows at a dry bulb and
// pressure, read off its caption: in hundredths, none for "< 0" and no
// value.
std::vector<std::optional<long long>> ShownTable(std::int16_t dry, double pressure) {
  std::vector<std::optional<long long>> table;
  for (std::int16_t w = 0; w <= dry; ++w) {
    const display::LabelText text = display::RelativeHumidityText(
        psychro::RelativeHumidity(psychro::BarValue(dry), psychro::BarValue(w), pressure));
    if (text.state != display::ColourState::Valid) {
      table.emplace_back();
      continue;
    }
    long long hundredths = 0;
    for (char c : text.caption.view()) {
      if (c >= '0' && c <= '9') hundredths = hundredths * 10 + (c - '0');
    }
    table.emplace_back(hundredths);
  }
  return table;
}

struct Expected {
  Outcome outcome;
  std::int16_t wet = 0;
};

// The slow reference: every position's distance from the given humidity,
// |n / 100 - p / q|, compared exactly; the first of the nearest wins.
Expected Reference(const std::vector<std::optional<long long>>& table, Fraction given) {
  std::optional<Wide> best;
  std::optional<long long> highest, lowest;
  std::int16_t bestPosition = 0;
  for (std::size_t w = 0; w < table.size(); ++w) {
    if (!table[w]) continue;
    const long long n = *table[w];
    Wide distance = static_cast<Wide>(n) * given.q - 100 * given.p;
    if (distance < 0) distance = -distance;
    if (!best || distance < *best) {
      best = distance;
      bestPosition = static_cast<std::int16_t>(w);
    }
    if (!highest || n > *highest) highest = n;
    if (!lowest || n < *lowest) lowest = n;
  }
  if (!best) return {Outcome::kNone};
  if (100 * given.p > static_cast<Wide>(*highest) * given.q) return {Outcome::kAbove};
  if (100 * given.p < static_cast<Wide>(*lowest) * given.q) return {Outcome::kBelow};
  return {Outcome::kFound, bestPosition};
}

std::string Hundredths(long long n, const char* more = "") {
  char text[64];
  std::snprintf(text, sizeof text, "%s%lld.%02lld%s", n < 0 ? "-" : "", std::llabs(n) / 100,
                std::llabs(n) % 100, more);
  return text;
}

void ExpectSame(const WetBulbChoice& got, const Expected& expected) {
  EXPECT_EQ(got.outcome, expected.outcome);
  if (expected.outcome == Outcome::kFound) {
    EXPECT_EQ(got.wetPosition, expected.wet);
  }
}

// Every shown humidity, the midpoints between neighbours (the ties), a
// little above each, and beyond both ends, at dry bulbs and pressures that
// take every path: rising humidity, a pressure at which it does not rise
// (below 0), one so large that the low positions have none, and the range's
// ends.
TEST(WetBulbForRelativeHumidity, AgreesWithAWalkOverEveryPosition) {
  const std::int16_t dries[] = {0, 1, 7, 100, 200, 333, 599, 600};
  // 1e5: only the positions next to the dry bulb show a humidity; 1e41: the
  // vapour pressure of the others leaves the single-precision range.
  const double pressures[] = {101.325, 0, 95, 250, -300, 1e38, 1e-300, 1e5, 1e6, 1e41};
  for (const std::int16_t dry : dries) {
    for (const double pressure : pressures) {
      SCOPED_TRACE("dry " + std::to_string(dry) + ", pressure " + std::to_string(pressure));
      const auto table = ShownTable(dry, pressure);
      std::vector<std::string> texts = {"0", "-1", "150", "1000", "0.001"};
      std::optional<long long> previous;
      for (const auto& n : table) {
        if (!n || n == previous) continue;
        texts.push_back(Hundredths(*n));
        texts.push_back(Hundredths(*n, "1"));
        texts.push_back(Hundredths(*n - 1, "5"));  // halfway down to one hundredth less
        if (previous) {
          // Halfway between two neighbours that show different values.
          const long long twice = *previous + *n;
          texts.push_back(Hundredths(twice / 2, twice % 2 != 0 ? "5" : ""));
        }
        previous = n;
      }
      for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::optional<GivenHumidity> given = GivenHumidity::FromText(text);
        ASSERT_TRUE(given);
        ExpectSame(WetBulbForRelativeHumidity(dry, pressure, *given),
                   Reference(table, FractionOfText(text)));
      }
      // Dew points, as doubles compared by their exact values.
      for (double dew = -30; dew <= dry / 10.0 + 1; dew += 0.7) {
        SCOPED_TRACE("dew point " + std::to_string(dew));
        const double rh = RelativeHumidityOfDewPoint(dry, dew);
        const std::optional<GivenHumidity> given = GivenHumidity::FromValue(rh);
        ASSERT_TRUE(given);
        ExpectSame(WetBulbForRelativeHumidity(dry, pressure, *given),
                   Reference(table, FractionOfValue(rh)));
      }
    }
  }
}

// At every dry bulb, with the pressure that makes the humidity rise least
// from one position to the next (0) and the standard one: the shown
// humidity rises from position to position, never showing the same value
// twice (a tie is then only ever between two neighbours), each position's
// own value gives that position back, and the midpoint between two
// neighbours gives the lower one.
TEST(WetBulbForRelativeHumidity, GivesEveryPositionBackAtEveryDryBulb) {
  for (const double pressure : {0.0, 101.325}) {
    for (std::int16_t dry = psychro::kTemperatureBar.minimum; dry <= psychro::kTemperatureBar.maximum;
         ++dry) {
      const auto table = ShownTable(dry, pressure);
      std::optional<long long> previous;
      for (std::int16_t w = 0; w <= dry; ++w) {
        const std::optional<long long> n = table[w];
        if (!n) {
          ASSERT_FALSE(previous) << "dry " << dry << ", wet " << w << ": no value above one";
          continue;
        }
        const auto derive = [&](const std::string& text) {
          return WetBulbForRelativeHumidity(dry, pressure, *GivenHumidity::FromText(text));
        };
        const WetBulbChoice own = derive(Hundredths(*n));
        ASSERT_EQ(own.outcome, Outcome::kFound) << "dry " << dry << ", wet " << w;
        ASSERT_EQ(own.wetPosition, w) << "dry " << dry << ", pressure " << pressure;
        if (previous) {
          ASSERT_LT(*previous, *n) << "dry " << dry << ", wet " << w;
          const long long twice = *previous + *n;
          const WetBulbChoice midpoint = derive(Hundredths(twice / 2, twice % 2 != 0 ? "5" : ""));
          ASSERT_EQ(midpoint.wetPosition, w - 1) << "dry " << dry << ", wet " << w;
        }
        previous = n;
      }
    }
  }
}

TEST(WetBulbForRelativeHumidity, NamedStatesAndTheEndsOfTheRange) {
  struct Case {
    const char* name;
    std::int16_t dry;
    double pressure;
    const char* rh;
    Outcome outcome;
    std::int16_t wet;
  };
  const Case cases[] = {
      {"the defaults' humidity gives their wet bulb", 200, 101.325, "51.02", Outcome::kFound, 140},
      {"with more digits", 200, 101.325, "51.0249", Outcome::kFound, 140},
      {"the driest shown state at 20 C", 200, 101.325, "5.28", Outcome::kFound, 70},
      {"100 % only at wet = dry", 250, 101.325, "100", Outcome::kFound, 250},
      {"just above 100.00 is not reached", 250, 101.325, "100.001", Outcome::kAbove, 0},
      {"a dry bulb of 0 shows 100 only", 0, 101.325, "100.00", Outcome::kFound, 0},
      {"and reaches nothing below", 0, 101.325, "99.99", Outcome::kBelow, 0},
      {"drier than any wet bulb at 20 C", 200, 101.325, "0", Outcome::kBelow, 0},
      {"a negative pressure's humidity above 100", 200, -300, "119.69", Outcome::kFound, 140},
      {"wet = 0 at 60 C shows < 0, so 0 % is not reached", 600, 101.325, "0",
       Outcome::kBelow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WetBulbChoice choice =
        WetBulbForRelativeHumidity(c.dry, c.pressure, *GivenHumidity::FromText(c.rh));
    EXPECT_EQ(choice.outcome, c.outcome);
    if (c.outcome == Outcome::kFound) {
      EXPECT_EQ(choice.wetPosition, c.wet);
    }
    if (c.outcome == Outcome::kAbove) {
      EXPECT_EQ(choice.highestHundredths, 10000);
    }
  }
}

TEST(WetBulbForRelativeHumidity, ATieTakesTheLowerPosition) {
  const auto table = ShownTable(200, 101.325);
  const long long below = *table[139], above = *table[140];
  ASSERT_EQ((below + above) % 2, 1) << "the test needs a midpoint with three decimals";
  const std::string midpoint = Hundredths((below + above) / 2, "5");
  EXPECT_EQ(WetBulbForRelativeHumidity(200, 101.325, *GivenHumidity::FromText(midpoint))
                .wetPosition,
            139);
  // A humidity a thousandth above the midpoint goes up.
  const std::string higher = Hundredths((below + above) / 2, "51");
  EXPECT_EQ(WetBulbForRelativeHumidity(200, 101.325, *GivenHumidity::FromText(higher)).wetPosition,
            140);
}

TEST(GivenHumidity, KeepsTheExactValueOfTextsAndDoubles) {
  using Rest = GivenHumidity::Rest;
  struct Case {
    const char* text;
    std::int64_t whole;
    Rest rest;
  };
  const Case texts[] = {
      {"50.025", 5002, Rest::kHalf},  // as a double, 50.02499999999999857...
      {"50.0249999", 5002, Rest::kBelowHalf},
      {"50.0250001", 5002, Rest::kAboveHalf},
      {" 50.02 ", 5002, Rest::kNone},
      {"50.0200001", 5002, Rest::kBelowHalf},
      {"5.0025e1", 5002, Rest::kHalf},
      {"5002.5e-2", 5002, Rest::kHalf},
      {"0.001", 0, Rest::kBelowHalf},
      {"0.00001", 0, Rest::kBelowHalf},
      {".5", 50, Rest::kNone},
      {"-0.005", -1, Rest::kHalf},
      {"-0.001", -1, Rest::kAboveHalf},
      {"-0", 0, Rest::kNone},
      {"1e300", std::int64_t{1} << 60, Rest::kNone},
      {"1e400", std::int64_t{1} << 60, Rest::kNone},
      {"0.5e-1000000000", 0, Rest::kBelowHalf},
      {"000123.4500e-1", 1234, Rest::kHalf},
      {"-12.3456", -1235, Rest::kBelowHalf},
      {"0.000", 0, Rest::kNone},
  };
  for (const Case& c : texts) {
    SCOPED_TRACE(c.text);
    const std::optional<GivenHumidity> given = GivenHumidity::FromText(c.text);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->wholeHundredths(), c.whole);
    EXPECT_EQ(given->rest(), c.rest);
  }
  for (const char* bad : {"", "abc", "50 %", "nan", "inf", ".", "1e", "1e+", "--1", "1..2", "1.2.3"}) {
    EXPECT_FALSE(GivenHumidity::FromText(bad)) << bad;
  }
  // Plain decimals, read at once, against the same texts with an exponent,
  // which the general reading takes.
  for (const std::string whole : {"", "0", "5", "51", "100", "000123", "999999999999999"}) {
    for (const std::string fraction :
         {"", ".", ".0", ".5", ".02", ".025", ".0250", ".02500001", ".0249999", ".999", ".005",
          ".0050", ".00500000000000000000001", ".49", ".995", ".10"}) {
      const std::string text = whole + fraction;
      SCOPED_TRACE(text);
      const std::optional<GivenHumidity> plain = GivenHumidity::FromText(text);
      const std::optional<GivenHumidity> general = GivenHumidity::FromText(text + "e0");
      ASSERT_EQ(plain.has_value(), general.has_value());
      if (!plain) continue;
      EXPECT_EQ(plain->wholeHundredths(), general->wholeHundredths());
      EXPECT_EQ(plain->rest(), general->rest());
    }
  }
  // Doubles by their binary value: 50.025 lies below the midpoint, 0.1 x
  // 100 above 10 hundredths, 50.125 exactly on a half.
  EXPECT_EQ(GivenHumidity::FromValue(50.025)->rest(), Rest::kBelowHalf);
  EXPECT_EQ(GivenHumidity::FromValue(0.1)->wholeHundredths(), 10);
  EXPECT_EQ(GivenHumidity::FromValue(0.1)->rest(), Rest::kBelowHalf);
  EXPECT_EQ(GivenHumidity::FromValue(50.125)->rest(), Rest::kHalf);
  EXPECT_EQ(GivenHumidity::FromValue(-50.125)->wholeHundredths(), -5013);
  EXPECT_FALSE(GivenHumidity::FromValue(std::nan("")));
}

// A double's hundredths and where the rest lies, from its exact value, next
// to whole and half hundredths (a few units in the last place either side)
// and far from them, over the range of humidities and beyond.
TEST(GivenHumidity, KeepsTheExactValueOfDoublesNearHundredthsAndHalves) {
  using Rest = GivenHumidity::Rest;
  std::vector<double> values;
  for (long long k : {0LL, 1LL, 5LL, 99LL, 5102LL, 9999LL, 10000LL, 104857599LL, 104857600LL,
                      123456789LL}) {
    for (double offset : {0.0, 0.5, 0.25, 0.999999}) {
      double value = (static_cast<double>(k) + offset) / 100;
      for (int i = 0; i < 4; ++i) value = std::nextafter(value, 0.0);
      for (int i = 0; i < 9; ++i, value = std::nextafter(value, 1e300)) {
        // Zero, and not the smallest doubles, which FractionOfValue cannot hold.
        if (value == 0 || value > 1e-9) values.push_back(value);
      }
    }
  }
  for (const double value : values) {
    SCOPED_TRACE(std::to_string(value));
    const std::optional<GivenHumidity> given = GivenHumidity::FromValue(value);
    ASSERT_TRUE(given);
    // 100 x value = p / q exactly: its whole hundredths and the rest's side
    // of the half.
    const Fraction f = FractionOfValue(value);
    const Wide hundredths = 100 * f.p;
    const Wide whole = hundredths / f.q, rest = hundredths % f.q;
    EXPECT_EQ(given->wholeHundredths(), static_cast<std::int64_t>(whole));
    const Rest expected = rest == 0            ? Rest::kNone
                          : 2 * rest < f.q     ? Rest::kBelowHalf
                          : 2 * rest == f.q    ? Rest::kHalf
                                               : Rest::kAboveHalf;
    EXPECT_EQ(given->rest(), expected);
  }
}

// Every humidity written as the calculator shows it, read at once, is the
// humidity the general reading gives; every other text is left to it.
TEST(GivenHumidity, ReadsTheShownFormAtOnce) {
  for (int hundredths = 0; hundredths <= 99999; ++hundredths) {
    const std::string text = Hundredths(hundredths);
    const std::optional<GivenHumidity> shown = GivenHumidity::FromShownDecimal(text);
    ASSERT_TRUE(shown) << text;
    EXPECT_EQ(shown->wholeHundredths(), hundredths) << text;
    EXPECT_EQ(shown->rest(), GivenHumidity::Rest::kNone) << text;
  }
  for (const char* other : {"", "5", "5.2", ".28", "5.283", "1000.00", "-5.28", "+5.28", " 5.28",
                            "5.28 ", "5,28", "a.28", "5.a8", "5.2a", "x5.28", "1x0.00", "5..2"}) {
    EXPECT_FALSE(GivenHumidity::FromShownDecimal(other)) << other;
  }
}

// Asked together, each derivation gives what it gives alone: in batches of
// every size around the width of the searches that step together, with
// states that take every path (found, not reached above and below, walked
// at a negative pressure, no humidity at a huge one).
TEST(WetBulbsForRelativeHumidity, GiveWhatEachGivesAlone) {
  std::vector<WetBulbQuery> queries;
  const double pressures[] = {101.325, 0, 84.1, -300, 1e6, 1e41};
  const char* humidities[] = {"51.02", "100", "100.01", "0", "5.28", "99.995", "37.5", "150"};
  for (int i = 0; i < 200; ++i) {
    const auto dry = static_cast<std::int16_t>((i * 37) % 601);
    queries.push_back({dry, pressures[i % std::size(pressures)],
                       *GivenHumidity::FromText(humidities[(i / 3) % std::size(humidities)])});
  }
  for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5},
                           std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{200}}) {
    for (std::size_t start = 0; start + size <= queries.size(); start += size) {
      std::vector<WetBulbChoice> choices(size);
      WetBulbsForRelativeHumidity({queries.data() + start, size}, choices);
      for (std::size_t i = 0; i < size; ++i) {
        const WetBulbQuery& q = queries[start + i];
        const WetBulbChoice alone =
            WetBulbForRelativeHumidity(q.dryPosition, q.pressure, q.relativeHumidity);
        SCOPED_TRACE("batch of " + std::to_string(size) + ", query " + std::to_string(start + i));
        EXPECT_EQ(choices[i].outcome, alone.outcome);
        EXPECT_EQ(choices[i].wetPosition, alone.wetPosition);
        EXPECT_EQ(choices[i].highestHundredths, alone.highestHundredths);
        EXPECT_EQ(choices[i].lowestHundredths, alone.lowestHundredths);
      }
    }
  }
}

TEST(RelativeHumidityOfDewPoint, IsTheRatioOfTheSaturationPressures) {
  EXPECT_EQ(RelativeHumidityOfDewPoint(200, 20.0), 100.0);
  EXPECT_EQ(WetBulbPositionForDewPoint(200, 101.325, 20.0), 200);
  EXPECT_EQ(WetBulbPositionForDewPoint(200, 101.325, 20.1), std::nullopt);  // above saturation
  EXPECT_EQ(WetBulbPositionForDewPoint(200, 101.325, -60), std::nullopt);   // drier than any
  EXPECT_FALSE(std::isfinite(RelativeHumidityOfDewPoint(200, -273.15)));
  EXPECT_EQ(WetBulbPositionForRelativeHumidity(200, 101.325, 51.02), 140);
}

}  // namespace
}  // namespace aerimon::cli
