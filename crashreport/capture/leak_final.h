// The leak tracker's final pass: the blocks still in its list at shut-down
// are the leaks. At most kMaximumReportedLeaks + 1 of them are kept, blocks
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

namespace qm::crashreport {

inline constexpr int kMaximumReportedLeaks = 1024;

struct TLeakEntry {
  uint8_t* Block = nullptr;
  TLeakBlockHeader Header;  // UserSize becomes the folded total, HeaderGuard the count
};
using TLeakEntries = std::vector<TLeakEntry>;

void ProcessLeaks(TLeakTracker& Tracker, const TLeakClassNameOf& ClassNameOf);

// The folding steps, in the order the final pass runs them.
void RemoveExtraLeaks(TLeakEntries& Entries);
void CountAllLeaks(TLeakEntries& Entries);
void RemoveLeaksSons(TLeakEntries& Entries);

// True when Son was allocated from inside the code that allocated Father.
bool IsSonLeak(const TLeakBlockHeader& Father, const TLeakBlockHeader& Son);

}  // namespace qm::crashreport
