// Kept stretches: stored from a picture's second frame at one size, rebuilt when any input changes,
// dropped when idle or over the budget.
#include <gtest/gtest.h>

#include "engine/render/StretchCache.h"

namespace {

using engine::StretchCache;

StretchCache::Key Picture(uint64_t serial, int w = 4, int h = 2) { return {serial, 1, 0, 0, 8, 8, w, h, true}; }

// Asks for the key as a frame's drawing would; counts the stretches done for it.
const uint8_t* Draw(StretchCache& cache, const StretchCache::Key& key, int& fills, uint8_t value = 7) {
  return cache.Get(key, [&](uint8_t* px) {
    ++fills;
    std::fill(px, px + static_cast<size_t>(key.dw) * key.dh * 4, value);
  });
}

TEST(StretchCacheTest, KeepsAPictureFromItsSecondFrameOn) {
  StretchCache cache;
  int fills = 0;
  EXPECT_EQ(Draw(cache, Picture(1), fills), nullptr);
  EXPECT_EQ(Draw(cache, Picture(1), fills), nullptr) << "twice in one frame is not kept yet";
  cache.EndFrame();
  const uint8_t* kept = Draw(cache, Picture(1), fills);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[0], 7);
  cache.EndFrame();
  EXPECT_EQ(Draw(cache, Picture(1), fills), kept);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(cache.Bytes(), 4u * 2 * 4);
}

TEST(StretchCacheTest, APictureAskedToHoldIsKeptOnlyAfterThatManyFramesInARow) {
  StretchCache cache;
  int fills = 0;
  auto draw = [&] { return cache.Get(Picture(1), [&](uint8_t*) { ++fills; }, nullptr, nullptr, 3); };
  // Drawn on two frames, missed on two, then drawn on: the fourth frame of the new row keeps it.
  EXPECT_EQ(draw(), nullptr);
  cache.EndFrame();
  EXPECT_EQ(draw(), nullptr);
  for (int missed = 0; missed < 3; ++missed) cache.EndFrame();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(draw(), nullptr) << "frame " << frame << " of the new row";
    cache.EndFrame();
  }
  EXPECT_NE(draw(), nullptr);
  EXPECT_EQ(fills, 1);
}

TEST(StretchCacheTest, AnyChangedInputIsANewPicture) {
  StretchCache::Key base = Picture(1);
  StretchCache::Key changed[] = {base, base, base, base, base};
  changed[0].version = 2;
  changed[1].sx = 1;
  changed[2].dw = 5;
  changed[3].linear = false;
  changed[4].serial = 2;
  for (const auto& key : changed) {
    StretchCache cache;
    int fills = 0;
    Draw(cache, base, fills);
    cache.EndFrame();
    ASSERT_NE(Draw(cache, base, fills), nullptr);
    EXPECT_EQ(Draw(cache, key, fills), nullptr) << "a new key is stretched by the caller first";
  }
}

TEST(StretchCacheTest, DropsIdlePictures) {
  StretchCache cache;
  int fills = 0;
  Draw(cache, Picture(1), fills);
  cache.EndFrame();
  Draw(cache, Picture(1), fills);
  for (int i = 0; i <= StretchCache::IDLE_FRAMES; ++i) cache.EndFrame();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(StretchCacheTest, StaysWithinItsBudgetByDroppingTheLeastRecentlyDrawn) {
  StretchCache cache;
  // Three pictures of 40 % of the budget each: the third pushes out the oldest.
  const int side = 2048;
  const int rows = static_cast<int>(StretchCache::DEFAULT_BUDGET_BYTES * 4 / 10 / (side * 4));
  int fills = 0;
  for (uint64_t serial : {1, 2, 3}) Draw(cache, Picture(serial, side, rows), fills);
  cache.EndFrame();
  for (uint64_t serial : {1, 2}) ASSERT_NE(Draw(cache, Picture(serial, side, rows), fills), nullptr);
  cache.EndFrame();
  ASSERT_NE(Draw(cache, Picture(3, side, rows), fills), nullptr);
  EXPECT_LE(cache.Bytes(), StretchCache::DEFAULT_BUDGET_BYTES);
  cache.EndFrame();
  int refills = fills;
  EXPECT_NE(Draw(cache, Picture(2, side, rows), fills), nullptr);
  EXPECT_EQ(fills, refills) << "the more recent one stays";
  EXPECT_EQ(Draw(cache, Picture(1, side, rows), fills), nullptr) << "the oldest was dropped: new again";

  // A picture larger than the whole budget is never kept.
  StretchCache::Key huge = Picture(9, 8192, 8192);
  Draw(cache, huge, fills);
  cache.EndFrame();
  EXPECT_EQ(Draw(cache, huge, fills), nullptr);
}

TEST(StretchCacheTest, ANewPictureInADroppedPicturesPlaceStartsAfresh) {
  StretchCache cache;
  int fills = 0;
  Draw(cache, Picture(1), fills, 7);
  cache.EndFrame();
  std::vector<int32_t>* runs = nullptr;
  cache.Get(Picture(1), [](uint8_t*) {}, &runs);
  ASSERT_NE(runs, nullptr);
  runs->assign({1, 2, 3});
  for (int i = 0; i <= StretchCache::IDLE_FRAMES; ++i) cache.EndFrame();
  ASSERT_EQ(cache.Size(), 0u);
  // The next picture takes the dropped one's place: nothing of the old one may show through.
  EXPECT_EQ(Draw(cache, Picture(2), fills, 9), nullptr) << "new: stretched by the caller";
  cache.EndFrame();
  const uint8_t* kept = Draw(cache, Picture(2), fills, 9);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[0], 9);
  cache.Get(Picture(2), [](uint8_t*) {}, &runs);
  EXPECT_TRUE(runs->empty()) << "the runs of the dropped picture are gone";
  EXPECT_EQ(Draw(cache, Picture(1), fills), nullptr) << "the dropped picture is new again";
}

// Keeps the key's picture from the next frame on; its pixels.
const uint8_t* Keep(StretchCache& cache, const StretchCache::Key& key, uint8_t value) {
  int fills = 0;
  Draw(cache, key, fills, value);
  cache.EndFrame();
  return Draw(cache, key, fills, value);
}

void Idle(StretchCache& cache) {
  for (int i = 0; i <= StretchCache::IDLE_FRAMES; ++i) cache.EndFrame();
}

TEST(StretchCacheTest, ANewPictureTakesTheSmallestDroppedStorageThatHoldsIt) {
  StretchCache cache;
  const uint8_t* small = Keep(cache, Picture(1, 8, 4), 7);
  const uint8_t* large = Keep(cache, Picture(2, 16, 4), 7);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  Idle(cache);
  ASSERT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_EQ(cache.SpareBytes(), (8u + 16) * 4 * 4);
  const uint8_t* next = Keep(cache, Picture(3, 6, 4), 9);
  EXPECT_EQ(next, small);
  EXPECT_EQ(next[0], 9) << "its own pixels, none of the dropped picture's";
  EXPECT_EQ(cache.SpareBytes(), 16u * 4 * 4);
  // Larger than any, or far smaller (it would crowd the budget): storage of its own. The storage taken
  // counts whole against the budget.
  const uint8_t* larger = Keep(cache, Picture(4, 32, 4), 5);
  const uint8_t* tiny = Keep(cache, Picture(5, 2, 2), 5);
  ASSERT_NE(larger, nullptr);
  ASSERT_NE(tiny, nullptr);
  EXPECT_NE(larger, large);
  EXPECT_NE(tiny, large);
  EXPECT_EQ(cache.SpareBytes(), 16u * 4 * 4);
  EXPECT_EQ(cache.Bytes(), (8u + 32 + 1) * 4 * 4);
}

TEST(StretchCacheTest, HoldsOnlySoMuchDroppedStorage) {
  StretchCache cache;
  const int side = 512;  // a megabyte each
  const size_t bytes = size_t{side} * side * 4;
  for (uint64_t serial : {1, 2, 3, 4}) ASSERT_NE(Keep(cache, Picture(serial, side, side), 1), nullptr);
  Idle(cache);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_LE(cache.SpareBytes(), StretchCache::MAX_SPARE_BYTES);
  EXPECT_GE(cache.SpareBytes(), StretchCache::MAX_SPARE_BYTES - bytes) << "as much as fits is held";
  cache.Clear();
  EXPECT_EQ(cache.SpareBytes(), 0u);
}

TEST(StretchCacheTest, ALowerBudgetDropsTheLeastRecentlyDrawnAtOnce) {
  StretchCache cache;
  int fills = 0;
  for (uint64_t serial : {1, 2, 3}) Draw(cache, Picture(serial), fills);
  cache.EndFrame();
  for (uint64_t serial : {1, 2, 3}) ASSERT_NE(Draw(cache, Picture(serial), fills), nullptr);
  cache.SetBudget(2 * 4 * 2 * 4);
  EXPECT_EQ(cache.Bytes(), 2u * 4 * 2 * 4);
  cache.EndFrame();
  EXPECT_EQ(Draw(cache, Picture(1), fills), nullptr) << "the first drawn was dropped";
  EXPECT_NE(Draw(cache, Picture(3), fills), nullptr);
}

}  // namespace
