// Definitions of the runtime layer's process-wide state.
#include "platform/rt/globals.h"

#include <utility>

namespace qm::platform {

// Holds the runtime layer's shared values and the yield hook, along with a per-thread mark that
// keeps worker threads from running the hook.
std::atomic<int32_t> panic_mode = 0;
bool Global_run_without_error_messages = false;
std::u16string Global_FailureMessage;
bool Global_Busy_Dont_Show_Data = false;
bool Global_TimedOut = false;
std::array<bool, 3> Global_stopLemmaMatchLoaded{};
tool_type current_tool_var = tool_type::KeyWordsTool;
std::array<double, kListTypeSlots> Global_process_times{};
std::string Global_user_ReadWrite_folder;

namespace {
TYieldHook& YieldHook() {
  static TYieldHook hook;
  return hook;
}
}  // namespace

static thread_local bool gOnWorkerThread = false;

namespace yield_detail {

std::atomic<bool> hook_installed = false;

void CallHook() {
  // The thread mark is tested first, so a worker never reads the hook object, which has no lock.
  if (!gOnWorkerThread && YieldHook()) YieldHook()();
}

}  // namespace yield_detail

void MarkWorkerThread() { gOnWorkerThread = true; }
bool OnWorkerThread() { return gOnWorkerThread; }

TYieldHook SetYieldHook(TYieldHook hook) {
  TYieldHook previous = std::exchange(YieldHook(), std::move(hook));
  // Set from the stored hook, so installing an empty one turns MyYieldProcess back into a single
  // load.
  yield_detail::hook_installed.store(static_cast<bool>(YieldHook()), std::memory_order_relaxed);
  return previous;
}

}  // namespace qm::platform
