// Folding the leaks left at shut-down and handing them over.
#include "crashreport/capture/leak_final.h"

#include <mutex>

#include "crashreport/capture/stack_calls.h"

namespace qm::crashreport {
namespace {

bool IsExcluded(const TLeakEntry& entry) { return entry.Header.BlockStatus == TLeakBlockStatus::bsExcluded; }
void Exclude(TLeakEntry& entry) { entry.Header.BlockStatus = TLeakBlockStatus::bsExcluded; }

TLeakEntries SnapshotList(const TLeakTracker& tracker) {
  TLeakEntries entries;
  for (uint8_t* block = tracker.FirstBlock(); block != nullptr; block = ReadNextBlock(block))
    entries.push_back({block, ReadLeakBlockHeader(block)});
  return entries;
}

void PurgeRawStack(TLeakStack& stack, const TStackMemory& code) {
  TLeakStack calls{};
  std::size_t kept = 0;
  for (uintptr_t entry : stack) {
    if (entry == 0) continue;
    if (auto call = CallBeforeReturnAddress(code, entry)) calls[kept++] = call->CallSite;
  }
  stack = calls;
}

// The caller's outermost two call addresses, found one after the other
// deeper in the other stack.
bool HoldsCallPair(const TLeakStack& caller, const TLeakStack& other) {
  for (std::size_t i = 1; i + 1 < other.size(); ++i)
    if (other[i] == caller[0] && other[i + 1] == caller[1]) return true;
  return false;
}

void GroupSonLeaks(TLeakEntries& entries, std::size_t father) {
  if (entries[father].Header.BlockKind != TLeakBlockKind::bkObject) return;
  for (std::size_t son = father + 1; son < entries.size(); ++son) {
    if (IsExcluded(entries[son]) || !IsSonLeak(entries[father].Header, entries[son].Header)) continue;
    GroupSonLeaks(entries, son);
    entries[father].Header.UserSize = AddLeakTotals(entries[father].Header.UserSize, entries[son].Header.UserSize);
    Exclude(entries[son]);
  }
}

std::string TypeNameOf(const TLeakEntry& entry, const TLeakClassNameOf& classNameOf) {
  if (entry.Header.BlockKind != TLeakBlockKind::bkObject || !classNameOf) return "Data";
  return classNameOf(UserPointerOf(entry.Block));
}

void HandleAnyLeak(const TLeakEntries& entries, const TLeakHooks& hooks, const TLeakClassNameOf& classNameOf) {
  bool any = false;
  for (const TLeakEntry& entry : entries) {
    if (IsExcluded(entry) || entry.Header.AllocStack[0] == 0) continue;
    if (!any && hooks.LeakListStart) hooks.LeakListStart();
    any = true;
    try {
      if (hooks.EachLeak)
        hooks.EachLeak(TypeNameOf(entry, classNameOf), entry.Header.UserSize, entry.Header.HeaderGuard,
                       entry.Header.AllocStack);
    } catch (...) {
      // One leak that cannot be reported does not hide the others.
    }
  }
  if (any && hooks.LeakListEnd) hooks.LeakListEnd();
}

void FreeAllLeaks(TLeakTracker& tracker) {
  std::vector<uint8_t*> blocks;
  {
    std::lock_guard lock(tracker.ListLock());
    for (uint8_t* block = tracker.FirstBlock(); block != nullptr; block = ReadNextBlock(block))
      blocks.push_back(block);
    tracker.ForgetAllBlocks();
  }
  for (uint8_t* block : blocks) tracker.SavedManager().FreeMem(block);
}

}  // namespace

void ProcessLeaks(TLeakTracker& Tracker, const TLeakClassNameOf& ClassNameOf, const TStackMemory& Code) {
  TLeakEntries entries;
  {
    std::lock_guard lock(Tracker.ListLock());
    entries = SnapshotList(Tracker);
  }
  if (entries.empty()) return;
  RemoveExtraLeaks(entries);
  PurgeCallStacks(entries, Code);
  CountAllLeaks(entries);
  if (Tracker.LeaksOptions().Contains(TLeaksOption::loGroupsSonLeaks)) RemoveLeaksSons(entries);
  // The hooks run without the list lock, so one that frees a block cannot
  // wait on it forever.
  HandleAnyLeak(entries, Tracker.Hooks, ClassNameOf);
  if (Tracker.LeaksOptions().Contains(TLeaksOption::loFreeAllLeaks)) FreeAllLeaks(Tracker);
}

void RemoveExtraLeaks(TLeakEntries& Entries) {
  int kept = 0;
  for (TLeakEntry& entry : Entries) {
    if (IsExcluded(entry)) continue;
    if (kept > kMaximumReportedLeaks) Exclude(entry);
    else ++kept;
  }
}

void PurgeCallStacks(TLeakEntries& Entries, const TStackMemory& Code) {
  for (TLeakEntry& entry : Entries) {
    TLeakBlockHeader& header = entry.Header;
    PurgeRawStack(header.AllocStack, Code);
    PurgeRawStack(header.FrameStack, Code);
    if (header.AllocStack[0] != 0) continue;
    header.AllocStack = header.FrameStack;
    if (header.AllocStack[0] == 0) header.FrameStack.fill(0);
  }
}

void CountAllLeaks(TLeakEntries& Entries) {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    TLeakBlockHeader& leak = Entries[i].Header;
    if (IsExcluded(Entries[i])) continue;
    const uint32_t blockSize = leak.UserSize;
    uint32_t count = 1;
    for (std::size_t j = i + 1; j < Entries.size(); ++j) {
      TLeakBlockHeader& same = Entries[j].Header;
      if (IsExcluded(Entries[j]) || same.AllocStack[0] != leak.AllocStack[0] || same.UserSize != blockSize)
        continue;
      leak.UserSize = AddLeakTotals(leak.UserSize, same.UserSize);
      ++count;
      Exclude(Entries[j]);
    }
    leak.HeaderGuard = count;
  }
}

void RemoveLeaksSons(TLeakEntries& Entries) {
  for (std::size_t father = 0; father < Entries.size(); ++father) GroupSonLeaks(Entries, father);
}

bool IsSonLeak(const TLeakBlockHeader& Father, const TLeakBlockHeader& Son) {
  // A father without a known allocation place would adopt every block.
  if (Father.AllocStack[0] == 0) return false;
  if (HoldsCallPair(Father.AllocStack, Son.AllocStack)) return true;
  return Father.AllocStack[0] == Father.FrameStack[0] && HoldsCallPair(Father.FrameStack, Son.FrameStack);
}

}  // namespace qm::crashreport
