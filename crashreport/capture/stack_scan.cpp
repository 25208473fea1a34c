// The stack scan and its rows (see stack_scan.h).
#include "crashreport/capture/stack_scan.h"

#include "crashreport/capture/stack_calls.h"
#include "crashreport/capture/stack_rows.h"

namespace qm::crashreport {
namespace {

// Readability is learnt once per window of this many bytes, not per word.
constexpr uintptr_t kReadableWindow = 400;

// Walks the stack from low to high addresses, so the innermost calls come first, and tests each
// readable word as a possible return address. It holds references only, so the adder and the
// memory must outlive it.
class TStackScanner {
public:
  TStackScanner(TStackRowAdder& rows, const TStackMemory& memory, bool followCallTargets)
      : fRows(rows), fMemory(memory), fFollowCallTargets(followCallTargets) {}

  void Scan(uintptr_t stackPoint, uintptr_t topOfStack) {
    const uintptr_t slot = fMemory.SlotSize();
    uintptr_t end = topOfStack;
    // The order test comes first because the unsigned difference would wrap if stackPoint lay
    // above end. The cut drops the high end, where the outermost calls are.
    if (stackPoint < end && end - stackPoint > kMaximumScannedStackBytes)
      end = stackPoint + kMaximumScannedStackBytes;
    intptr_t budget = 0;
    // Comparing the remaining bytes avoids a wrap in p + slot and leaves out a partial last word:
    // 20 bytes with 8-byte slots give words at offsets 0 and 8.
    for (uintptr_t p = stackPoint; p < end && end - p >= slot; p += slot) {
      // The budget is how many bytes from p are known to be readable. A full window of 400 lasts
      // for 50 words of 8 bytes; near the edge of a readable region it shrinks to one slot, so
      // each word is checked by itself.
      if (budget <= 0) budget = ReadableBudgetAt(p);
      if (budget <= 0) continue;
      uintptr_t value = 0;
      if (!fMemory.ReadSlot(p, value)) {
        // A failed read disproves the window, so the next word is checked afresh.
        budget = 0;
        continue;
      }
      AddRowsForValue(value);
      budget -= intptr_t(slot);
    }
  }

private:
  intptr_t ReadableBudgetAt(uintptr_t p) const {
    if (fMemory.IsReadable(p, kReadableWindow)) return intptr_t(kReadableWindow);
    if (fMemory.IsReadable(p, fMemory.SlotSize())) return intptr_t(fMemory.SlotSize());
    return 0;
  }

  void AddRowsForValue(uintptr_t value) {
    const std::optional<TCallBeforeReturn> call = CallBeforeReturnAddress(fMemory, value);
    if (!call) return;
    // The callee's entry row is added before the call site, which keeps the innermost-first order.
    // Post-processing relies on entry rows to find the stale rows above them.
    if (call->Target && fFollowCallTargets) {
      // Five bytes is the length of a relative CALL, whose opcode is 0xE8.
      const uintptr_t entry = fMemory.SkipJumpStub(*call->Target);
      uint8_t first = 0;
      // A callee that starts with another CALL is a thunk, not the procedure.
      if (fMemory.IsReadable(entry, 5) && fMemory.Read(entry, &first, 1) && first != 0xE8)
        fRows.AddRow(entry, false);
    }
    fRows.AddRow(call->CallSite, false);
  }

  TStackRowAdder& fRows;
  const TStackMemory& fMemory;
  bool fFollowCallTargets;
};

}  // namespace

void AppendStackFrames(TCrashStackList& List, uintptr_t Addr, uintptr_t StackPoint, uintptr_t TopOfStack,
                       uint32_t ThreadID, bool RunningThread, bool UseDebugInfo, bool FollowCallTargets,
                       int SkipCount, int MaxCount, TCrashDebugDetails Details,
                       const TStackScanServices& Services) {
  // Rows already in List may belong to other stacks, so the passes below start after them.
  const int startIndex = List.Count();
  TStackRowAdder rows(List, Services, TStackRowRequest{ThreadID, RunningThread, UseDebugInfo, SkipCount,
                                                         MaxCount, Details, true});
  if (Addr != 0) rows.AddRow(Addr, true);
  const TStackMemory& memory = Services.Memory != nullptr ? *Services.Memory : ProcessStackMemory();
  TStackScanner(rows, memory, FollowCallTargets).Scan(StackPoint, TopOfStack);
  PostProcessFrames(List, startIndex, UseDebugInfo, Services.InIDE);
  // Rows just hidden are no longer detailed, so this pass skips them and they stay in the list as
  // ddNone.
  if (UseDebugInfo) NameRowsAsShown(List, startIndex, Details, Services.InIDE, Services);
}

std::unique_ptr<TCrashStackList> BuildCallStack(uintptr_t Addr, uintptr_t StackPoint, uintptr_t TopOfStack,
                                                uint32_t ThreadID, const TStackScanServices& Services) {
  auto list = std::make_unique<TCrashStackList>();
  // With SkipCount -1 the MaxCount of 0 is not consulted; kMaximumRows still bounds the list.
  AppendStackFrames(*list, Addr, StackPoint, TopOfStack, ThreadID, true, true, true, -1, 0, kAllDebugDetails,
                    Services);
  return list;
}

void AddCallerStack(TCrashStackList& List, const TCrashThreadInfo& Entry, const TStackScanServices& Services) {
  if (Entry.CallerStackDump.empty()) return;
  const auto first = reinterpret_cast<uintptr_t>(Entry.CallerStackDump.data());
  // The copy is scanned in this process's memory whatever Services reads
  // code from, since it is a block of ours.
  TStackScanServices copyServices = Services;
  TStackCopyMemory copyMemory(Entry.CallerStackDump,
                              Services.Memory != nullptr ? *Services.Memory : ProcessStackMemory());
  // This points at a local, so copyServices must not be used after this function returns.
  copyServices.Memory = &copyMemory;
  AppendStackFrames(List, 0, first, first + Entry.CallerStackDump.size(), Entry.CallerID, false, true, true, -1,
                    0, kAllDebugDetails, copyServices);
}

}  // namespace qm::crashreport
