// The unwinder's view of the calling thread (see stack_live.h).
#include "crashreport/capture/stack_live.h"

#include <execinfo.h>

#include <array>

#include "crashreport/capture/stack_calls.h"
#include "crashreport/capture/stack_rows.h"

namespace qm::crashreport {
namespace {

constexpr int kMaximumUnwoundFrames = 256;

// The CALL that a return address follows; one byte before it when the call
// has a form the scan does not know (the row still lands in the caller).
uintptr_t CallSiteOf(const TStackMemory& memory, uintptr_t returnAddress) {
  if (const auto call = CallBeforeReturnAddress(memory, returnAddress)) return call->CallSite;
  return returnAddress - 1;
}

}  // namespace

[[gnu::noinline]] void AppendLiveStackFrames(TCrashStackList& List, uint32_t ThreadID, bool UseDebugInfo,
                                             int SkipCount, int MaxCount, TCrashDebugDetails Details,
                                             const TStackScanServices& Services) {
  std::array<void*, kMaximumUnwoundFrames> frames{};
  const int count = backtrace(frames.data(), kMaximumUnwoundFrames);
  const TStackMemory& memory = Services.Memory != nullptr ? *Services.Memory : ProcessStackMemory();
  TStackRowAdder rows(List, Services, TStackRowRequest{ThreadID, true, UseDebugInfo, SkipCount, MaxCount, Details});
  // The unwinder's first frames are this function and whatever stands
  // between it and the unwinder; the caller's frame is the one returning
  // where this function returns.
  const auto ownReturn = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  int first = 1;
  for (int i = 0; i < count; ++i)
    if (reinterpret_cast<uintptr_t>(frames[std::size_t(i)]) == ownReturn) {
      first = i;
      break;
    }
  for (int i = first; i < count; ++i) {
    const auto returnAddress = reinterpret_cast<uintptr_t>(frames[std::size_t(i)]);
    if (returnAddress != 0) rows.AddRow(CallSiteOf(memory, returnAddress), false);
  }
}

std::unique_ptr<TCrashStackList> BuildUnwoundCallStack(uintptr_t Addr, const std::vector<uintptr_t>& ReturnAddresses,
                                                       uint32_t ThreadID, const TStackScanServices& Services) {
  auto list = std::make_unique<TCrashStackList>();
  const TStackMemory& memory = Services.Memory != nullptr ? *Services.Memory : ProcessStackMemory();
  TStackRowAdder rows(*list, Services, TStackRowRequest{ThreadID, true, true, -1, 0, kAllDebugDetails});
  if (Addr != 0) rows.AddRow(Addr, true);
  for (std::size_t i = Addr != 0 ? 1 : 0; i < ReturnAddresses.size(); ++i)
    if (ReturnAddresses[i] != 0) rows.AddRow(CallSiteOf(memory, ReturnAddresses[i]), false);
  return list;
}

}  // namespace qm::crashreport
