// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/text_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace aerimon::cli {
namespace {

// Keys that share a slot (one slot: all of them) or are too long to keep
// must still each get their own value; a repeated key is not computed again.
TEST(TextCache, GivesEachKeyItsOwnValue) {
  TextCache<std::size_t, 1> oneSlot;
  TextCache<std::size_t, 64> manySlots;
  int computed = 0;
  auto length = [&computed](std::string_view key) {
    ++computed;
    return key.size() * 1000 + static_cast<unsigned char>(key.empty() ? 0 : key.back());
  };
  const std::string keys[] = {"20.0", "20.0", "14.0", "", "20.0", "14.0", "14.0",
                              std::string(40, '7'), std::string(40, '7') + "8", "14.0"};
  for (std::string_view key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(oneSlot.Get(key, length), length(key));
    EXPECT_EQ(manySlots.Get(key, length), length(key));
  }
  computed = 0;
  manySlots.Get("20.0", length);
  manySlots.Get("14.0", length);
  EXPECT_EQ(computed, 0);
}

}  // namespace
}  // namespace aerimon::cli
