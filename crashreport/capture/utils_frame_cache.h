// The handled-frame cache: the last ten answers to "will a handler of the
// program catch this exception here?", so that an exception re-raised through
// the same frames is not walked again. Keyed by the exception's class (nullptr
// for none), the raise address and the first frame; entries are kept in
// arrival order and the oldest is dropped when an eleventh arrives. Safe to
// call from any thread.
#pragma once

#include <cstdint>

namespace qm::crashreport {

struct THandledFrameResult {
  uint8_t FirstKind = 0;  // kind of the first handler that catches
  uint8_t Kind = 0;       // the asynchronous-exception kind found by the walk
  int32_t Count = 0;      // handlers that catch
  bool Result = false;    // whether the program catches the exception
};

inline constexpr int kHandledFrameCacheSize = 10;

bool FindHandledFrameCacheEntry(const void* exceptionClass, const void* key, const void* frame,
                                THandledFrameResult& result);
void AddHandledFrameCacheEntry(const void* exceptionClass, const void* key, const void* frame,
                               const THandledFrameResult& result);
// Empties the cache (library start-up).
void ClearHandledFrameCache();

}  // namespace qm::crashreport
