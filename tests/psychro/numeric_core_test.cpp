// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers the engine remembers are the very bits of computing them each
// time, from any thread.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "psychro/moisture.h"
#include "psychro/sat_pressure.h"

namespace aerimon::psychro {
namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Runs check(mismatches) on four threads at once, then once more alone (the
// values then remembered), and expects no mismatch anywhere.
template <typename Check>
void ExpectNoMismatchFromAnyThread(Check check) {
  int mismatches[4] = {};
  std::vector<std::thread> threads;
  for (int& m : mismatches) threads.emplace_back(check, std::ref(m));
  for (std::thread& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
  int again = 0;
  check(again);
  EXPECT_EQ(again, 0) << "remembered values read back";
}

// On the bars' positions (remembered), just off them, and outside the bars'
// range (computed): the kelvin value stored in single precision and the
// saturation pressure computed from it.
TEST(ReadTemperature, IsTheStoredKelvinAndItsSatPressure) {
  std::vector<double> temperatures;
  for (int position = -20; position <= 620; ++position) {
    const double t = position / 10.0;
    temperatures.push_back(t);
    temperatures.push_back(std::nextafter(t, 100.0));
    temperatures.push_back(std::nextafter(t, -100.0));
  }
  for (double t : {0.05, 20.05, 59.95, -273.0, 1e6}) temperatures.push_back(t);
  ExpectNoMismatchFromAnyThread([&temperatures](int& mismatches) {
    for (double t : temperatures) {
      const Temperature read = ReadTemperature(t);
      const float kelvin = static_cast<float>(t + 273.15);
      if (!read.kelvin || *read.kelvin != kelvin || Bits(read.satPressure) != Bits(SatPressure(kelvin))) {
        ++mismatches;
      }
      const int position = static_cast<int>(std::lround(t * 10));
      if (position / 10.0 == t && position >= -32768 && position <= 32767) {
        const Temperature atBar = TemperatureAtBar(static_cast<std::int16_t>(position));
        if (atBar.kelvin != read.kelvin || Bits(atBar.satPressure) != Bits(read.satPressure)) {
          ++mismatches;
        }
      }
    }
  });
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

// Over vapour pressures from far below to far above the bars' range (dew
// points from about -120 to beyond the remembered lattice's +160), the search
// keeps its candidate's lattice point as an integer while it can and takes
// remembered saturation pressures there; from any thread it visits what the
// stated search visits and ends where it ends.
TEST(FindDewPoint, EndsWhereTheStatedSearchEndsFromAnyThread) {
  std::vector<double> pvs;
  for (double pv = 1e-9; pv < 1e4; pv *= 1.0137) pvs.push_back(pv);
  std::vector<DewPointSearch> stated;
  int deepSearches = 0;
  for (double pv : pvs) {
    stated.push_back(StatedSearch(pv));
    if (stated.back().evaluations > 60) ++deepSearches;
  }
  EXPECT_GT(deepSearches, 0) << "the sweep includes long searches";
  ExpectNoMismatchFromAnyThread([&pvs, &stated](int& mismatches) {
    for (std::size_t i = 0; i < pvs.size(); ++i) {
      const DewPointSearch search = FindDewPoint(pvs[i]);
      if (search.found != stated[i].found || Bits(search.td) != Bits(stated[i].td) ||
          search.evaluations != stated[i].evaluations) {
        ++mismatches;
      }
    }
  });
}

}  // namespace
}  // namespace aerimon::psychro
