// The hook on the runtime's throw routine and the throw sites it notes
// (see intercept_throw.h).
#include "crashreport/capture/intercept_throw.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "crashreport/capture/hook_runtime.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/stack_calls.h"
#include "crashreport/capture/stack_memory.h"

namespace qm::crashreport {
namespace {

// The thrown object, its std::type_info and its destructor.
using TThrowRoutine = void (*)(void*, void*, void (*)(void*));

std::atomic<bool> gRecording{false};
// What the hook calls on to: the runtime's routine as it was.
std::atomic<const void*> gRuntimeThrow{nullptr};

thread_local TThrowSite tThrowSite;
// The faulting instruction whose exception the thread is about to throw;
// 0 when the next throw is an ordinary one.
thread_local uintptr_t tFaultToThrow = 0;

std::mutex gReportedLock;
TThrowSite gReported;  // FrameCount 0: none

// Copies the return addresses of frames[from, count) into site.
void KeepFrames(TThrowSite& site, void* const* frames, int from, int count) {
  site.FrameCount = 0;
  for (int i = from; i < count && site.FrameCount < kMaxThrowFrames; ++i)
    site.Frames[site.FrameCount++] = reinterpret_cast<uintptr_t>(frames[i]);
}

// Notes the throw made by the call that returns to throwerReturn.
[[gnu::noinline]] void NoteThrow(void* thrown, uintptr_t stackPosition, void* throwerReturn) {
  TThreadRaiseState& state = ThreadRaiseState();
  // The library's own throws while it reports would overwrite the site of
  // the exception being reported.
  if (!gRecording.load(std::memory_order_relaxed) || state.InHandling || state.InsideLibraryHandling)
    return;
  const uintptr_t fault = std::exchange(tFaultToThrow, 0);
  // A fault's throw is made in the signal handler, above the signal's
  // frame: the handler's frames come first, then the faulting one.
  constexpr int kOwnFrames = 4;
  constexpr int kSignalFrames = 8;
  void* frames[kMaxThrowFrames + kOwnFrames + kSignalFrames];
  const int count = backtrace(frames, kMaxThrowFrames + kOwnFrames + (fault != 0 ? kSignalFrames : 0));
  int thrower = 0;
  if (fault != 0) {
    while (thrower < count && reinterpret_cast<uintptr_t>(frames[thrower]) != fault)
      ++thrower;
    if (thrower == count)
      thrower = 2;
  } else {
    // The frames of this function, of the hook and of whatever wraps the
    // unwinder come first.
    while (thrower < std::min(count, kOwnFrames) && frames[thrower] != throwerReturn)
      ++thrower;
    if (thrower == std::min(count, kOwnFrames))
      thrower = 2;
    // An ordinary throw has no processor state of its own: what an earlier
    // fault left must not stand for it.
    state.RaiseContext.ContextFlags = 0;
    state.RaiseExceptionRecord = TOsExceptionRecord{};
  }
  KeepFrames(tThrowSite, frames, thrower, count);
  tThrowSite.FaultAddress = fault;
  tThrowSite.Thrown = thrown;
  tThrowSite.ThreadID = CurrentThreadID();
  tThrowSite.StackPosition = stackPosition;
  state.RaiseStackPosition = stackPosition;
}

// Entered by a jump from the runtime's routine, as the routine itself:
// its return address is the throwing call's. It is no routine that ends
// the unwinding (no noexcept): the exception passes through it to the
// thrower.
[[gnu::noinline]] void HookedThrow(void* thrown, void* type, void (*destructor)(void*)) {
  NoteThrow(thrown, CallerStackPointer(), __builtin_return_address(0));
  reinterpret_cast<TThrowRoutine>(const_cast<void*>(gRuntimeThrow.load()))(thrown, type, destructor);
  __builtin_unreachable();
}

bool IsThrowRoutine(void* frame) {
  Dl_info info{};
  if (dladdr(frame, &info) == 0 || info.dli_sname == nullptr)
    return false;
  return std::strstr(info.dli_sname, "__cxa_throw") != nullptr ||
         std::strstr(info.dli_sname, "__cxa_rethrow") != nullptr ||
         std::strstr(info.dli_sname, "rethrow_exception") != nullptr;
}

}  // namespace

const TThrowSite& LastThrowSite() { return tThrowSite; }

uintptr_t ThrowAddress(const TThrowSite& site) {
  if (site.FrameCount == 0)
    return 0;
  if (site.FaultAddress != 0)
    return site.FaultAddress;
  const uintptr_t returnAddress = site.Frames[0];
  // The throw call is often a function's last instruction, so the return
  // address may lie in the next function: the call itself names the thrower.
  if (const auto call = CallBeforeReturnAddress(ProcessStackMemory(), returnAddress))
    return call->CallSite;
  return returnAddress - 1;
}

const void* ThrownObjectAddress(const void* exceptionObject) {
  // What a dynamic_cast to void* does, with every read checked: the
  // virtual table's offset-to-top entry leads to the most-derived object.
  uintptr_t table = 0;
  intptr_t offsetToTop = 0;
  const auto object = reinterpret_cast<uintptr_t>(exceptionObject);
  if (object == 0 || !SafeReadPointer(object, table) ||
      !SafeRead(reinterpret_cast<const void*>(table - 2 * sizeof(void*)), &offsetToTop, sizeof offsetToTop))
    return exceptionObject;
  return reinterpret_cast<const void*>(object + offsetToTop);
}

bool ThrowSiteOnStack(TThrowSite& site) {
  void* frames[kMaxThrowFrames + 32];
  const int count = backtrace(frames, kMaxThrowFrames + 32);
  int lastThrowFrame = -1;
  // The last one: a sanitizer's wrapper of the routine may stand between
  // the routine and the program.
  for (int i = 0; i < count; ++i)
    if (IsThrowRoutine(frames[i]))
      lastThrowFrame = i;
  if (lastThrowFrame < 0 || lastThrowFrame + 1 >= count)
    return false;
  KeepFrames(site, frames, lastThrowFrame + 1, count);
  site.Thrown = nullptr;
  site.ThreadID = CurrentThreadID();
  site.StackPosition = CallerStackPointer();
  return true;
}

bool StartThrowRecording() {
  void* frames[2];
  backtrace(frames, 2);
  if (!HookRuntimeExceptionRoutine("__cxa_throw", reinterpret_cast<const void*>(&HookedThrow), gRuntimeThrow))
    return false;
  gRecording = true;
  return true;
}

void StopThrowRecording() { gRecording = false; }

void NoteFaultToThrow(uintptr_t faultAddress) { tFaultToThrow = faultAddress; }

void PublishReportedThrowSite(const TThrowSite* site) {
  std::lock_guard lock(gReportedLock);
  if (site != nullptr)
    gReported = *site;
  else
    gReported.FrameCount = 0;
}

bool ReportedThrowFrames(uint32_t threadID, uintptr_t addr, std::vector<uintptr_t>& frames) {
  std::lock_guard lock(gReportedLock);
  if (gReported.FrameCount == 0 || gReported.ThreadID != threadID || ThrowAddress(gReported) != addr)
    return false;
  frames.assign(gReported.Frames, gReported.Frames + gReported.FrameCount);
  return true;
}

}  // namespace qm::crashreport
