// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/pressure_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/text_to_number.h"
#include "common/val_text.h"

namespace aerimon::display {
namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Read once and remembered, read again and from several threads at once:
// always ValText's and TextToNumber's very bits.
TEST(ReadPressureText, GivesValTextAndTextToNumberOfTheText) {
  const std::vector<std::string> texts = {
      "101.325", "95", " 95 ", "\t7\t", "-0", "+.5", "5.", ".", "-", "", "abc", "98.5 kPa",
      "1e3", "1E-3", "1 2", "\n5", "5\n", "0.000", "-0.0", "000123.4500",
      "123456789012345",      // 15 digits
      "1234567890123456",     // 16: read by the general route
      "0.1234567890123456", "1e400", "-1e400", "1e-400", "12..3", "١٢",
      std::string(30, '1') + ".5",  // longer than the texts remembered
  };
  auto check = [&texts](int& mismatches) {
    for (int round = 0; round < 3; ++round) {
      for (const std::string& text : texts) {
        const PressureReading reading = ReadPressureText(text);
        const std::optional<double> whole = TextToNumber(text);
        if (Bits(reading.leading) != Bits(ValText(text)) ||
            reading.whole.has_value() != whole.has_value() ||
            (whole && Bits(*reading.whole) != Bits(*whole))) {
          ++mismatches;
        }
      }
    }
  };
  int mismatches[4] = {};
  std::vector<std::thread> threads;
  for (int& m : mismatches) threads.emplace_back(check, std::ref(m));
  for (std::thread& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
}  // namespace aerimon::display
