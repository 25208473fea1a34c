// The plan of BIFF8 record boundaries of a drawing save.
#include "gridxls/escher_break_list.h"

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// Adds up record data sizes while boundaries are planned, then answers for the one at CurrentPos;
// an index outside the list raises LogicalError.
void TBreakList::Add(int32_t aId, int32_t aSize) {
  const int64_t before = fEntries.empty() ? 0 : fEntries.back().AcumSize;
  fEntries.push_back({aId, aSize, before + aSize});
}

const TBreakList::TBreakEntry& TBreakList::Entry(int32_t Index) const {
  if (Index < 0 || Index >= Count()) RaiseXls(msg::LogicalError);
  return fEntries[static_cast<std::size_t>(Index)];
}

// Headers take 4 bytes for each boundary already passed: sizes 100 and 50 put boundary 1 at
// ZeroPos + 154.
int64_t TBreakList::AcumSize() const { return Entry(CurrentPos).AcumSize + ZeroPos + 4 * int64_t{CurrentPos}; }

int32_t TBreakList::CurrentId() const { return Entry(CurrentPos).Id; }

int32_t TBreakList::CurrentSize() const { return Entry(CurrentPos + 1).Size; }

}  // namespace qm::gridxls
