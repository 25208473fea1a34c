// Folding the leaks left at shut-down and handing them over.
#include "crashreport/capture/leak_final.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "crashreport/capture/stack_calls.h"
#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// Copies the header of each block still in the tracker's list and narrows the copies down to the
// leaks to report. The steps share one vector and do not erase from it: a dropped or folded entry
// is only marked bsExcluded, so list order stays intact. The stacks must be purged before counting
// and son grouping, because both compare call addresses, and counting comes before grouping, so
// that a son brings its folded total along. What is left goes to the hooks, and only the optional
// freeing at the end touches the real blocks.
bool IsExcluded(const TLeakEntry& entry) { return entry.Header.BlockStatus == TLeakBlockStatus::bsExcluded; }
void Exclude(TLeakEntry& entry) { entry.Header.BlockStatus = TLeakBlockStatus::bsExcluded; }

// The caller holds the list lock: the walk follows links stored in the blocks themselves, which an
// allocation or a free in another thread would change under it.
TLeakEntries SnapshotList(const TLeakTracker& tracker) {
  TLeakEntries entries;
  for (uint8_t* block = tracker.FirstBlock(); block != nullptr; block = ReadNextBlock(block))
    entries.push_back({block, ReadLeakBlockHeader(block)});
  return entries;
}

// Packs the calls it finds to the front. With {0, A, B, C}, where only A and C follow a CALL, the
// result is {call before A, call before C, 0, ...}. Since calls starts zeroed, a zero in first
// place afterwards means that nothing was kept.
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
  // Starts at 1, since a match at 0 would mean the same allocation place, not one deeper. For the
  // caller {A, B, ...}, the stack {X, A, B} matches and {A, B, X} does not.
  for (std::size_t i = 1; i + 1 < other.size(); ++i)
    if (other[i] == caller[0] && other[i + 1] == caller[1]) return true;
  return false;
}

// Goes depth first: a son takes in its own sons before its size is added. With a father of 100
// bytes, a son of 40 and a grandson of 8, the son grows to 48 and then the father to 148. Sons are
// sought only further down the list, so the recursion comes to an end.
void GroupSonLeaks(TLeakEntries& entries, std::size_t father) {
  if (entries[father].Header.BlockKind != TLeakBlockKind::bkObject) return;
  for (std::size_t son = father + 1; son < entries.size(); ++son) {
    if (IsExcluded(entries[son]) || !IsSonLeak(entries[father].Header, entries[son].Header)) continue;
    GroupSonLeaks(entries, son);
    entries[father].Header.UserSize = AddLeakTotals(entries[father].Header.UserSize, entries[son].Header.UserSize);
    Exclude(entries[son]);
  }
}

// The name is empty for a data block or when no lookup was given, so such an entry matches no
// class the callers ask for.
std::string ClassNameOf(const TLeakEntry& entry, const TLeakClasses& classes) {
  if (entry.Header.BlockKind != TLeakBlockKind::bkObject || !classes.NameOf) return {};
  return classes.NameOf(UserPointerOf(entry.Block));
}

std::string TypeNameOf(const TLeakEntry& entry, const TLeakClasses& classes) {
  if (entry.Header.BlockKind != TLeakBlockKind::bkObject || !classes.NameOf) return "Data";
  return ClassNameOf(entry, classes);
}

// Class names compared in upper case, as the framework's own lookup does.
bool InheritsFromClassNamed(const TLeakEntry& entry, const TLeakClasses& classes, const std::string& ancestor) {
  const std::string name = ClassNameOf(entry, classes);
  if (name.empty()) return false;
  // Tested before the ancestors, so an object of the class itself is found even without an
  // ancestor lookup.
  if (SameTextAscii(name, ancestor)) return true;
  if (!classes.AncestorsOf) return false;
  return std::ranges::any_of(classes.AncestorsOf(UserPointerOf(entry.Block)),
                             [&](const std::string& parent) { return SameTextAscii(parent, ancestor); });
}

// Excludes the first kept block that matches; false when none does.
template <typename Matches>
bool ExcludeFirst(TLeakEntries& entries, Matches matches) {
  for (TLeakEntry& entry : entries)
    if (!IsExcluded(entry) && matches(entry)) {
      Exclude(entry);
      return true;
    }
  return false;
}

// Compares the name exactly, case included, unlike InheritsFromClassNamed.
bool ExcludeObjectOf(TLeakEntries& entries, const TLeakClasses& classes, const std::string& className) {
  return ExcludeFirst(entries, [&](const TLeakEntry& entry) { return ClassNameOf(entry, classes) == className; });
}

bool ExcludeDataOf(TLeakEntries& entries, uint32_t size) {
  return ExcludeFirst(entries, [&](const TLeakEntry& entry) {
    return entry.Header.BlockKind == TLeakBlockKind::bkData && entry.Header.UserSize == size;
  });
}

void HandleAnyLeak(const TLeakEntries& entries, const TLeakHooks& hooks, const TLeakClasses& classes) {
  bool any = false;
  for (const TLeakEntry& entry : entries) {
    // An entry whose two stacks held no call has no place to show and is passed over.
    if (IsExcluded(entry) || entry.Header.AllocStack[0] == 0) continue;
    // Called only at the first leak that is really reported, so with nothing to report neither the
    // start nor the end hook runs.
    if (!any && hooks.LeakListStart) hooks.LeakListStart();
    any = true;
    try {
      if (hooks.EachLeak)
        hooks.EachLeak(TypeNameOf(entry, classes), entry.Header.UserSize, entry.Header.HeaderGuard,
                       entry.Header.AllocStack);
    } catch (...) {
      // One leak that cannot be reported does not hide the others.
    }
  }
  if (any && hooks.LeakListEnd) hooks.LeakListEnd();
}

// Gathers the addresses before freeing, because the link to the next block lies inside the block
// to be freed. The list is emptied under the same lock, so it no longer refers to these blocks
// when their memory goes back.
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

void ProcessLeaks(TLeakTracker& Tracker, const TLeakClasses& Classes, const TStackMemory& Code) {
  TLeakEntries entries;
  {
    std::lock_guard lock(Tracker.ListLock());
    entries = SnapshotList(Tracker);
  }
  if (entries.empty()) return;
  PurgeInvalidLeaks(entries, Tracker.LeaksOptions(), Classes, TLeakTracker::RunsInLibrary());
  RemoveExtraLeaks(entries);
  PurgeCallStacks(entries, Code);
  CountAllLeaks(entries);
  if (Tracker.LeaksOptions().Contains(TLeaksOption::loGroupsSonLeaks)) RemoveLeaksSons(entries);
  // The hooks run without the list lock, so one that frees a block cannot
  // wait on it forever.
  HandleAnyLeak(entries, Tracker.Hooks, Classes);
  // Walks the tracker's own list again, not the entries, so blocks left out of the report are
  // freed as well.
  if (Tracker.LeaksOptions().Contains(TLeaksOption::loFreeAllLeaks)) FreeAllLeaks(Tracker);
}

void PurgeInvalidLeaks(TLeakEntries& Entries, TLeaksOptions Options, const TLeakClasses& Classes, bool InLibrary) {
  if (Options.Contains(TLeaksOption::loHideRuntimeLeaks)) {
    if (!ExcludeObjectOf(Entries, Classes, "TIdCriticalSection")) ExcludeObjectOf(Entries, Classes, "TCriticalSection");
    ExcludeObjectOf(Entries, Classes, "TIdThreadSafeInteger");
    // Ends because each hit excludes one entry, and excluded entries are not matched again.
    while (ExcludeObjectOf(Entries, Classes, "TIntConst")) {
    }
  }
  const bool formLeft = std::ranges::any_of(Entries, [&](const TLeakEntry& entry) {
    return !IsExcluded(entry) && InheritsFromClassNamed(entry, Classes, "TForm");
  });
  if (formLeft)
    for (const uint32_t size : {60u, 32u, 32u, 64u}) ExcludeDataOf(Entries, size);
  if (InLibrary) ExcludeObjectOf(Entries, Classes, "TThemeServices");
}

void RemoveExtraLeaks(TLeakEntries& Entries) {
  int kept = 0;
  for (TLeakEntry& entry : Entries) {
    if (IsExcluded(entry)) continue;
    // The count is tested before it is raised: values 0 to 1024 let an entry through, and 1025 is
    // the first to exclude one.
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
    // Both stacks now begin with the same call, which lets IsSonLeak go on to compare the frame
    // stacks.
    header.AllocStack = header.FrameStack;
    if (header.AllocStack[0] == 0) header.FrameStack.fill(0);
  }
}

void CountAllLeaks(TLeakEntries& Entries) {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    TLeakBlockHeader& leak = Entries[i].Header;
    if (IsExcluded(Entries[i])) continue;
    // Kept apart because leak.UserSize grows in the loop. Three blocks of 24 bytes from one place
    // give a total of 72 and a count of 3; compared with the running total of 48, the third would
    // not match.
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
