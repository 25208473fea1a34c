// What the library keeps per thread about the exceptions raised in it: the
// stack position and processor state at the last raise, what was last
// handed over as unhandled, and the flags that keep handling from nesting.
// Zero at thread start.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "crashreport/capture/intercept_os_records.h"

namespace qm::crashreport {

inline constexpr std::size_t kMaxUnhandledClassNameLength = 64;

struct TThreadRaiseState {
  std::string LastUnhandledClassName;  // at most 64 characters
  uintptr_t LastUnhandledAddress = 0;
  uintptr_t StackPoint = 0;          // 0 when unknown
  uintptr_t RaiseStackPosition = 0;  // noted where the raise was seen
  TCpuContext RaiseContext;          // ContextFlags 0 when unknown
  TOsExceptionRecord RaiseExceptionRecord;
  bool InHandling = false;
  bool InsideLibraryHandling = false;
  std::atomic<bool> RaiseHookBusy{false};
};

// The calling thread's state.
TThreadRaiseState& ThreadRaiseState();

// The calling thread's stack: lowest usable address (the limit) and top
// (highest address, exclusive); both 0 when they cannot be learnt.
struct TStackBounds {
  uintptr_t limit = 0, top = 0;
};
TStackBounds CurrentStackBounds();

// The calling thread's identifier as the reports show it.
uint32_t CurrentThreadID();
// The identifier of the thread that started the library (the main thread).
uint32_t MainThreadID();

}  // namespace qm::crashreport
