// The calling thread's own call stack from the unwinder, which follows the
// compiler's frame tables and so finds exactly the active calls. Used where
// the library reports on the thread it runs in; stacks of other threads and
// copies of stacks are scanned instead (stack_scan.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "crashreport/capture/stack_scan.h"

namespace qm::crashreport {

// Appends one row per active call of the calling thread, innermost first,
// each at the first byte of its CALL instruction. The caller of this
// function is the first row; SkipCount, MaxCount and Details act as in
// AppendStackFrames.
void AppendLiveStackFrames(TCrashStackList& List, uint32_t ThreadID, bool UseDebugInfo, int SkipCount, int MaxCount,
                           TCrashDebugDetails Details,
                           const TStackScanServices& Services = ProcessStackScanServices());

// A new list for an exception whose return addresses were taken with the
// unwinder (innermost first): the raise row at Addr, then one row per call.
std::unique_ptr<TCrashStackList> BuildUnwoundCallStack(uintptr_t Addr, const std::vector<uintptr_t>& ReturnAddresses,
                                                       uint32_t ThreadID,
                                                       const TStackScanServices& Services = ProcessStackScanServices());

}  // namespace qm::crashreport
