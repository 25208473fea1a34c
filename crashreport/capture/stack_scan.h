// Building call stacks by scanning a thread's stack word by word: every word
// that is the return address of a CALL gives a row (and, for a direct CALL,
// a row for the callee's entry), the debug information names each row, and
// post-processing hides the rows that are stale stack contents. Frame
// pointers are not followed, so code built without them is covered too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/stack_list.h"
#include "crashreport/capture/stack_memory.h"

namespace qm::crashreport {

// What a scan needs besides memory; the process's own answers are in
// ProcessStackScanServices().
struct TStackScanServices {
  const TStackMemory* Memory = nullptr;
  // Names the row for Addr from debug information (clears it first). A row
  // in the library's own units is named at module level, as reports show
  // it, unless NameLibraryUnits: a scan tells stale rows by where calls
  // began, the library's calls too.
  std::function<void(uintptr_t Addr, uint32_t ThreadID, TCrashDebugInfo& Row, bool RunningThread,
                     bool ErrorLine, bool NameLibraryUnits)>
      FillDebugInfo;
  // The handle and file of the module holding Addr; false when none does.
  std::function<bool(uintptr_t Addr, TModuleHandle& Handle, std::string& FileName)> ModuleOfAddress;
  // The host is the development environment.
  bool InIDE = false;
};

const TStackScanServices& ProcessStackScanServices();

// No more than this many bytes of a stack are scanned.
inline constexpr uintptr_t kMaximumScannedStackBytes = 102400;

// Appends the rows of one stack to List. Addr (0 for none) is the raise
// address and gives the first row. The words scanned are those lying wholly
// in [StackPoint, TopOfStack), TopOfStack being the first byte above the
// stack. Details are the rows kept (the raise row is always kept);
// SkipCount -1 keeps every row, otherwise the first SkipCount rows are
// passed over and at most MaxCount rows are added.
void AppendStackFrames(TCrashStackList& List, uintptr_t Addr, uintptr_t StackPoint, uintptr_t TopOfStack,
                       uint32_t ThreadID, bool RunningThread, bool UseDebugInfo, bool FollowCallTargets,
                       int SkipCount, int MaxCount, TCrashDebugDetails Details,
                       const TStackScanServices& Services = ProcessStackScanServices());

// A new list with the rows of one running thread's stack, every row kind
// kept.
std::unique_ptr<TCrashStackList> BuildCallStack(uintptr_t Addr, uintptr_t StackPoint, uintptr_t TopOfStack,
                                                uint32_t ThreadID,
                                                const TStackScanServices& Services = ProcessStackScanServices());

// Appends the rows of the copy of the stack of the thread that started
// Entry's thread, marked as the starting thread's rows; nothing when there
// is no copy.
void AddCallerStack(TCrashStackList& List, const TCrashThreadInfo& Entry,
                    const TStackScanServices& Services = ProcessStackScanServices());

// Tidies the rows from StartIndex on: inside the development environment
// (with debug information) drops rows without a procedure and the
// framework's exception-handling rows; hides a row whose address recurs in
// one of the next two detailed rows of its module; hides the rows left
// between a procedure's entry row and the row that lies inside it.
void PostProcessFrames(TCrashStackList& List, int StartIndex, bool UseDebugInfo, bool InIDE);

// Names the detailed rows from StartIndex on again as reports show them,
// once PostProcessFrames has told the stale rows by their full names: the
// library's own rows at module level. A row whose new kind is not among
// Details goes, and so, inside the development environment, does a row
// left without a procedure; the raise row stays.
void NameRowsAsShown(TCrashStackList& List, int StartIndex, TCrashDebugDetails Details, bool InIDE,
                     const TStackScanServices& Services);

}  // namespace qm::crashreport
