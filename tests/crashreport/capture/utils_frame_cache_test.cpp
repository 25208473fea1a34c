// The ten-entry handled-frame cache.
#include <gtest/gtest.h>

#include "crashreport/capture/utils_frame_cache.h"

namespace qm::crashreport {
namespace {

// Makes distinct keys out of small numbers. The tests only pass these pointers along and never
// read through them.
const void* Key(uintptr_t n) { return reinterpret_cast<const void*>(n); }

TEST(UtilsFrameCache, FindsOnlyEntriesWithAllThreeKeys) {
  // The cache outlives a single test, so each test empties it before storing anything.
  ClearHandledFrameCache();
  AddHandledFrameCacheEntry(Key(1), Key(2), Key(3), {1, 2, 3, true});
  THandledFrameResult found;
  ASSERT_TRUE(FindHandledFrameCacheEntry(Key(1), Key(2), Key(3), found));
  EXPECT_EQ(found.FirstKind, 1);
  EXPECT_EQ(found.Kind, 2);
  EXPECT_EQ(found.Count, 3);
  EXPECT_TRUE(found.Result);
  // One differing key out of three is enough for a miss, and a null key does not act as a
  // wildcard.
  EXPECT_FALSE(FindHandledFrameCacheEntry(Key(1), Key(2), Key(4), found));
  EXPECT_FALSE(FindHandledFrameCacheEntry(nullptr, Key(2), Key(3), found));
}

TEST(UtilsFrameCache, AnEleventhStoreDropsTheFirst) {
  ClearHandledFrameCache();
  // Stores one entry more than fits: with ten places, i runs from 1 to 11 and the last store
  // pushes out Key(1). Count carries i, so a hit can be matched to its store.
  for (uintptr_t i = 1; i <= kHandledFrameCacheSize + 1; ++i)
    AddHandledFrameCacheEntry(Key(i), nullptr, nullptr, {0, 0, static_cast<int32_t>(i), false});
  THandledFrameResult found;
  EXPECT_FALSE(FindHandledFrameCacheEntry(Key(1), nullptr, nullptr, found));
  for (uintptr_t i = 2; i <= kHandledFrameCacheSize + 1; ++i) {
    ASSERT_TRUE(FindHandledFrameCacheEntry(Key(i), nullptr, nullptr, found));
    EXPECT_EQ(found.Count, static_cast<int32_t>(i));
  }
}

}  // namespace
}  // namespace qm::crashreport
