// Process-wide state of the runtime layer: the stop level, the yield hook
// that long loops call per item, the silent-run switch with its failure
// text, the busy flag grids test, the current tool and per-list timings.
//
// One thread does the program's work, so these are plain variables, but
// for the stop level, which worker threads that read texts look at.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/types.h"

namespace qm::platform {

// 0 go on; 1 stop at the end of the current text; 2 or more stop now.
extern std::atomic<int32_t> panic_mode;

// Lets pending events run once. Long loops call it per item; the installed
// hook (none by default) may raise panic_mode, which is how tests stop a loop.
// A word list calls it once per word: without a hook it is one load.
inline void MyYieldProcess();
using TYieldHook = std::function<void()>;
// Installs a hook (an empty one removes it) and returns the previous one.
TYieldHook SetYieldHook(TYieldHook hook);
// Marks the calling thread as a worker (one that reads texts beside the
// main thread): MyYieldProcess does nothing there, since only the main
// thread runs the message loop.
void MarkWorkerThread();
bool OnWorkerThread();

namespace yield_detail {
extern std::atomic<bool> hook_installed;
// The hook, unless on a worker thread.
void CallHook();
}  // namespace yield_detail

// Whether a hook is installed, which MyYieldProcess calls: a loop that
// keeps what the hook may look at in registers puts it back first.
inline bool YieldHookInstalled() { return yield_detail::hook_installed.load(std::memory_order_relaxed); }

inline void MyYieldProcess() {
  if (YieldHookInstalled()) yield_detail::CallHook();
}

// Silent run: failures are formatted into Global_FailureMessage instead of
// being shown, and questions get their default answer.
extern bool Global_run_without_error_messages;
extern std::u16string Global_FailureMessage;

// Grids draw empty cells while this is set.
extern bool Global_Busy_Dont_Show_Data;

// Set when a message dialog timed out unanswered (unattended runs); every
// message dialog is given it.
extern bool Global_TimedOut;

// Which of the lemma (0), match (1) and stop (2) lists are loaded.
extern std::array<bool, 3> Global_stopLemmaMatchLoaded;

// The tool this program is (the key-words tool unless a test says otherwise).
extern tool_type current_tool_var;

// Seconds spent per list type on the last run; timing notes read these.
extern std::array<double, kListTypeSlots> Global_process_times;

// The user's read-write folder, with no trailing separator; empty until
// set. Customised column files and similar per-user files live here.
extern std::string Global_user_ReadWrite_folder;

}  // namespace qm::platform
