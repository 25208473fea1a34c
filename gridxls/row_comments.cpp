// TRowComments: the row index of a sheet's drawing objects.
#include "gridxls/row_comments.h"

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

int32_t TCommentRowPos::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) RaiseXls(msg::ListIndexOutOfBounds, {Index});
  return FPositions[static_cast<std::size_t>(Index)];
}

// FRows stays sorted with one slot per row, as the binary search in FindRow needs: on a miss,
// index is where the new slot belongs.
void TRowComments::Add(int32_t aRow, int32_t aPos) {
  int32_t index = 0;
  if (!FindRow(aRow, index))
    FRows.insert(FRows.begin() + index, std::make_unique<TCommentRowPos>(aRow));
  FRows[static_cast<std::size_t>(index)]->Add(aPos);
}

// A row without a slot gives EmptySlot, so the caller needs no separate test for a missing row.
const TCommentRowPos& TRowComments::GetRow(int32_t aRow) const {
  int32_t index = 0;
  return FindRow(aRow, index) ? *FRows[static_cast<std::size_t>(index)] : EmptySlot;
}

// On a miss low ends at the first larger row: with rows 2, 5 and 9, looking for 6 gives Index 2.
// An empty list gives 0.
bool TRowComments::FindRow(int32_t aRow, int32_t& Index) const {
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t row = FRows[static_cast<std::size_t>(middle)]->Row;
    if (row == aRow) {
      Index = middle;
      return true;
    }
    if (row < aRow) low = middle + 1;
    else high = middle - 1;
  }
  Index = low;
  return false;
}

}  // namespace qm::gridxls
