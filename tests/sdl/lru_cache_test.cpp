// The bounded caches behind fonts, text runs and shape masks: they keep what
// was used last and stay within their count and cost.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/lru_cache.h"

namespace platform {
namespace {

TEST(LruCacheTest, DropsTheLeastRecentlyUsedBeyondItsCount) {
  LruCache<std::string, int> cache(3, 1000);
  cache.insert("a", 1);
  cache.insert("b", 2);
  cache.insert("c", 3);
  ASSERT_NE(cache.find("a"), nullptr);  // "a" is now the most recent
  cache.insert("d", 4);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_EQ(*cache.find("a"), 1);
  EXPECT_EQ(*cache.find("d"), 4);
}

TEST(LruCacheTest, StaysWithinItsCostAndFreesWhatItDrops) {
  auto alive = std::make_shared<int>(0);
  LruCache<int, std::shared_ptr<int>> cache(100, 10);
  cache.insert(1, alive, 6);
  cache.insert(2, std::make_shared<int>(2), 3);
  EXPECT_EQ(cache.cost(), 9u);
  EXPECT_EQ(alive.use_count(), 2);
  cache.insert(3, std::make_shared<int>(3), 4);  // 13 > 10: the oldest goes
  EXPECT_EQ(cache.find(1), nullptr);
  EXPECT_EQ(alive.use_count(), 1);
  EXPECT_EQ(cache.cost(), 7u);
  // An entry over the whole budget is still kept, alone, for its caller.
  cache.insert(4, std::make_shared<int>(4), 50);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_NE(cache.find(4), nullptr);
  // Replacing a key does not count it twice.
  cache.insert(4, std::make_shared<int>(5), 2);
  EXPECT_EQ(cache.cost(), 2u);
  EXPECT_EQ(**cache.find(4), 5);
}

}  // namespace
}  // namespace platform
