// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/memo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace aerimon {
namespace {

// A value that tells which key it came from.
std::size_t ValueOf(std::string_view key) {
  std::size_t v = key.size() * 1000;
  for (char c : key) v = v * 31 + static_cast<unsigned char>(c);
  return v;
}

// Keys that share a slot, a key too long to keep and the empty key each get
// their own value; a repeated key is never computed again.
TEST(TextMemo, GivesEachKeyItsOwnValueAndComputesItOnce) {
  TextMemo<std::size_t, 4, 8> tiny;  // three places: the fourth key is never kept
  TextMemo<std::size_t, 64, 8> roomy;
  int computed = 0;
  auto compute = [&computed](std::string_view key) {
    ++computed;
    return ValueOf(key);
  };
  const std::string keys[] = {"20.0", "20.0", "14.0", "", "20.0", "14.0", "3.5", "14.0",
                              "123456789", "12345678", "123456789"};
  for (std::string_view key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(tiny.Get(key, compute), ValueOf(key));
    EXPECT_EQ(roomy.Get(key, compute), ValueOf(key));
  }
  computed = 0;
  for (std::string_view key : {"20.0", "14.0", "", "3.5", "12345678"}) roomy.Get(key, compute);
  EXPECT_EQ(computed, 0) << "a repeated key that fits is remembered";
  for (std::string_view key : {"20.0", "14.0", ""}) tiny.Get(key, compute);
  EXPECT_EQ(computed, 0) << "the keys that found a place keep it";
  roomy.Get("123456789", compute);
  tiny.Get("3.5", compute);
  EXPECT_EQ(computed, 2) << "a key too long, or without a place, is computed each time";
}

// Threads asking for the same keys at once: every key computed once, and
// every thread gets its value.
TEST(TextMemo, ComputesEachKeyOnceAcrossThreads) {
  TextMemo<std::size_t, 1024, 16> memo;
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) keys.push_back(std::to_string(90 + i * 0.25));
  std::atomic<int> computed{0};
  std::atomic<int> wrong{0};
  auto run = [&] {
    for (int round = 0; round < 3; ++round) {
      for (const std::string& key : keys) {
        const std::size_t got = memo.Get(key, [&computed](std::string_view k) {
          ++computed;
          return ValueOf(k);
        });
        if (got != ValueOf(key)) ++wrong;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(run);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(computed.load(), static_cast<int>(keys.size()));
}

TEST(Memo, ComputesEachIndexOnceAcrossThreads) {
  Memo<std::string, 300> texts;
  std::atomic<int> computed{0};
  std::atomic<int> wrong{0};
  auto run = [&] {
    for (std::size_t i = 0; i < 300; ++i) {
      const std::string& got = texts.Get(i, [&computed, i] {
        ++computed;
        return std::to_string(i * 7);
      });
      if (got != std::to_string(i * 7)) ++wrong;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(run);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(computed.load(), 300);
}

// Doubles keep their bits, 0 included (which is computed every time).
TEST(Memo, KeepsTheBitsOfDoubles) {
  Memo<double, 4> memo;
  const double values[] = {-0.0, 1e-310, 0.1, 0.0};
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < 4; ++i) {
      const double got = memo.Get(i, [&values, i] { return values[i]; });
      EXPECT_EQ(BitCast<std::uint64_t>(got), BitCast<std::uint64_t>(values[i])) << i;
    }
  }
}

}  // namespace
}  // namespace aerimon
