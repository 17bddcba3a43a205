// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers the engine reads once or remembers are the very bits of
// reading or computing them each time.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/text_to_number.h"
#include "common/val_text.h"
#include "psychro/moisture.h"
#include "psychro/pressure_reading.h"
#include "psychro/relative_humidity.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void ExpectSameBits(const std::optional<double>& got, const std::optional<double>& want) {
  ASSERT_EQ(got.has_value(), want.has_value());
  if (want) {
    EXPECT_EQ(Bits(*got), Bits(*want)) << *got << " against " << *want;
  }
}

TEST(ReadPressureText, GivesValTextAndTextToNumberOfTheText) {
  const char* const texts[] = {
      "101.325", "95", " 95 ", "\t7\t", "-0", "+.5", "5.", ".", "-", "", "abc", "98.5 kPa",
      "1e3", "1E-3", "1 2", "\n5", "5\n", "0.000", "-0.0", "000123.4500",
      "123456789012345",      // 15 digits
      "1234567890123456",     // 16: read by the general route
      "0.1234567890123456", "1e400", "-1e400", "1e-400", "12..3", "١٢",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(testing::Message() << '"' << text << '"');
    const PressureReading reading = ReadPressureText(text);
    EXPECT_EQ(Bits(reading.leading), Bits(ValText(text)));
    ExpectSameBits(reading.whole, TextToNumber(text));
  }
}

// Over every state of the bars at several pressures, the shown relative
// humidity is lblHum's caption read back, including "< 0" and no value.
TEST(ShownRelativeHumidity, IsTheCaptionReadBack) {
  int belowZero = 0;
  for (double pressure : {101.325, 95.0, 30.0, -300.0, 1e39}) {
    for (int dry = 0; dry <= 600; dry += 3) {
      for (int wet = 0; wet <= dry; wet += 2) {
        const auto rh = RelativeHumidity(static_cast<std::int16_t>(wet),
                                         static_cast<std::int16_t>(dry), pressure);
        const LabelText caption = RelativeHumidityText(rh);
        const std::optional<double> shown = ShownRelativeHumidity(rh);
        SCOPED_TRACE(testing::Message() << dry << '/' << wet << " at " << pressure << ": "
                                        << caption.caption);
        ExpectSameBits(shown, ReadHumidityCaption(caption.caption));
        if (caption.caption == kBelowZero) ++belowZero;
      }
    }
  }
  EXPECT_GT(belowZero, 0) << "the sweep covers captions below zero";
}

TEST(SatPressureAtBar, IsSatPressureOfTheBarsKelvin) {
  for (int position = -20; position <= 620; ++position) {
    const auto p = static_cast<std::int16_t>(position);
    EXPECT_EQ(Bits(SatPressureAtBar(p)), Bits(SatPressure(BarKelvin(p)))) << position;
  }
}

// Candidates on the lattice (remembered), off it and beyond its range
// (computed), from several threads at once: every one the bits of
// SatPressure(td + 273.15).
TEST(SatPressureAtDewCandidate, IsSatPressureOfTheCandidateFromAnyThread) {
  std::vector<double> candidates;
  for (int n = -33000; n <= 33000; n += 7) candidates.push_back(n * 5.0 / 1024);
  for (double td : {0.1, -75.234375 + 1e-9, 9.6875, 200.0, -200.0, 159.99, 1e5, -273.0})
    candidates.push_back(td);
  auto check = [&candidates](int& mismatches) {
    for (double td : candidates) {
      if (Bits(SatPressureAtDewCandidate(td)) != Bits(SatPressure(td + 273.15))) ++mismatches;
    }
  };
  int mismatches[4] = {};
  std::vector<std::thread> threads;
  for (int& m : mismatches) threads.emplace_back(check, std::ref(m));
  for (std::thread& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
  int again = 0;
  check(again);
  EXPECT_EQ(again, 0) << "remembered values read back";
}

// The search as the calculation states it, each saturation pressure computed.
DewPointSearch StatedSearch(double pv) {
  DewPointSearch search{false, 0.0, 0};
  double step = 5, ps = 0;
  auto evaluate = [&]() {
    if (search.evaluations >= kMaxDewPointEvaluations) return false;
    search.td = step + search.td;
    ++search.evaluations;
    ps = SatPressure(search.td + 273.15);
    return search.td + 273.15 > 0 && std::isfinite(ps);
  };
  auto inBand = [](double r) { return r < 1.01 && r > 0.99; };
  while (true) {
    do {
      if (!evaluate()) return search;
    } while (ps <= pv);
    step = step / -4;
    if (inBand(ps / pv)) break;
    do {
      if (!evaluate()) return search;
    } while (ps >= pv);
    step = step / -4;
    if (inBand(ps / pv)) break;
  }
  search.found = true;
  return search;
}

// The search keeps its candidate's lattice point as an integer while it can;
// over vapour pressures from far below to far above the bars' range (dew
// points from about -120 to beyond the lattice's +160), it visits what the
// stated search visits and ends where it ends.
TEST(FindDewPoint, EndsWhereTheStatedSearchEnds) {
  int deepSearches = 0;
  for (double pv = 1e-9; pv < 1e4; pv *= 1.0137) {
    SCOPED_TRACE(pv);
    const DewPointSearch search = FindDewPoint(pv);
    const DewPointSearch stated = StatedSearch(pv);
    ASSERT_EQ(search.found, stated.found);
    EXPECT_EQ(Bits(search.td), Bits(stated.td));
    EXPECT_EQ(search.evaluations, stated.evaluations);
    if (search.evaluations > 60) ++deepSearches;
  }
  EXPECT_GT(deepSearches, 0) << "the sweep includes long searches";
}

}  // namespace
}  // namespace aerimon::psychro
