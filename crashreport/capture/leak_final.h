// The leak tracker's final pass: the blocks still in its list at shut-down
// are the leaks. Blocks the runtime and the framework are known to leave
// behind are dropped first; at most kMaximumReportedLeaks + 1 of the
// others are kept, their
// stacks are reduced to the CALLs that led to the allocation, blocks
// from the same place and of the same size are folded into one leak with a
// count, child allocations may be folded into the object that made them,
// and what remains is handed to the tracker's leak hooks one by one.
//
// The folding works on a copy of the headers, so the blocks themselves stay
// intact and are still recognised if their owner frees them afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "crashreport/capture/leak_tracker.h"
#include "crashreport/capture/stack_memory.h"

namespace qm::crashreport {

inline constexpr int kMaximumReportedLeaks = 1024;

struct TLeakEntry {
  uint8_t* Block = nullptr;
  TLeakBlockHeader Header;  // UserSize becomes the folded total, HeaderGuard the count
};
using TLeakEntries = std::vector<TLeakEntry>;

// What the final pass knows of the classes of leaked objects.
struct TLeakClasses {
  TLeakClassNameOf NameOf;
  TLeakAncestorsOf AncestorsOf;
};

// Code is where the stacks' return addresses are looked up.
void ProcessLeaks(TLeakTracker& Tracker, const TLeakClasses& Classes, const TStackMemory& Code);

// The steps, in the order the final pass runs them.
//
// Drops what is not the program's own leak: with loHideRuntimeLeaks, one
// "TIdCriticalSection" (else one "TCriticalSection"), one
// "TIdThreadSafeInteger" and every "TIntConst"; while an object of
// "TForm" or a class inheriting from it is left, the four data blocks of 60,
// 32, 32 and 64 bytes that every form's class leaves; and, in a library, one
// "TThemeServices". Each drops the first block still kept that matches.
void PurgeInvalidLeaks(TLeakEntries& Entries, TLeaksOptions Options, const TLeakClasses& Classes, bool InLibrary);
void RemoveExtraLeaks(TLeakEntries& Entries);
// Each stack keeps, in order, the CALL before every entry that is a return
// address; a block whose allocation stack keeps none takes its frame stack.
void PurgeCallStacks(TLeakEntries& Entries, const TStackMemory& Code);
void CountAllLeaks(TLeakEntries& Entries);
void RemoveLeaksSons(TLeakEntries& Entries);

// True when Son was allocated from inside the code that allocated Father.
bool IsSonLeak(const TLeakBlockHeader& Father, const TLeakBlockHeader& Son);

}  // namespace qm::crashreport
