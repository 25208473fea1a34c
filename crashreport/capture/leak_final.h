// The leak tracker's final pass: the blocks still in its list at shut-down
// are the leaks. At most kMaximumReportedLeaks + 1 of them are kept, their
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

// Code is where the stacks' return addresses are looked up.
void ProcessLeaks(TLeakTracker& Tracker, const TLeakClassNameOf& ClassNameOf, const TStackMemory& Code);

// The folding steps, in the order the final pass runs them.
void RemoveExtraLeaks(TLeakEntries& Entries);
// Each stack keeps, in order, the CALL before every entry that is a return
// address; a block whose allocation stack keeps none takes its frame stack.
void PurgeCallStacks(TLeakEntries& Entries, const TStackMemory& Code);
void CountAllLeaks(TLeakEntries& Entries);
void RemoveLeaksSons(TLeakEntries& Entries);

// True when Son was allocated from inside the code that allocated Father.
bool IsSonLeak(const TLeakBlockHeader& Father, const TLeakBlockHeader& Son);

}  // namespace qm::crashreport
