// The ten-entry handled-frame cache.
#include "crashreport/capture/utils_frame_cache.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace qm::crashreport {
namespace {

// Remembers results for recently handled frames, keyed by exception class, key and frame together.
// One process-wide cache is shared by all threads, and finding, adding and clearing each hold its
// lock for the whole call. When it is full, the oldest entry makes room for the new one.
struct TCacheEntry {
  const void* exceptionClass = nullptr;
  const void* key = nullptr;
  const void* frame = nullptr;
  THandledFrameResult result;
};

// A fixed array so that storing never allocates while an exception is
// being handled.
struct THandledFrameCache {
  std::mutex lock;
  std::array<TCacheEntry, kHandledFrameCacheSize> entries;
  // Only the first count entries are valid, ordered from oldest to newest.
  int count = 0;
};

THandledFrameCache& Cache() {
  // Built on first use; C++ makes that initialisation thread-safe.
  static THandledFrameCache cache;
  return cache;
}

}  // namespace

bool FindHandledFrameCacheEntry(const void* exceptionClass, const void* key, const void* frame,
                                THandledFrameResult& result) {
  THandledFrameCache& cache = Cache();
  std::lock_guard guard(cache.lock);
  for (int i = 0; i < cache.count; ++i) {
    const TCacheEntry& entry = cache.entries[i];
    if (entry.exceptionClass == exceptionClass && entry.key == key && entry.frame == frame) {
      result = entry.result;
      return true;
    }
  }
  return false;
}

void AddHandledFrameCacheEntry(const void* exceptionClass, const void* key, const void* frame,
                               const THandledFrameResult& result) {
  THandledFrameCache& cache = Cache();
  std::lock_guard guard(cache.lock);
  if (cache.count == kHandledFrameCacheSize) {
    // Moves the oldest entry to the end, where the store below overwrites it: A, B, C becomes B,
    // C, A and then B, C, D.
    std::rotate(cache.entries.begin(), cache.entries.begin() + 1, cache.entries.end());
    --cache.count;
  }
  cache.entries[cache.count++] = TCacheEntry{exceptionClass, key, frame, result};
}

void ClearHandledFrameCache() {
  THandledFrameCache& cache = Cache();
  std::lock_guard guard(cache.lock);
  // Old values stay in the array but are out of reach of the search.
  cache.count = 0;
}

}  // namespace qm::crashreport
