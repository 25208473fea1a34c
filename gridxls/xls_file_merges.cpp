// TGxXLSFile: merged ranges of the active worksheet, 1-based on both sides.
#include "gridxls/range_lists.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// All four edges move by one, so the size stays the same: {0, 0, 2, 1} becomes {1, 1, 3, 2}. The
// order is column before row, unlike the row-first parameters of MergeCells.
TXlsCellRange OneBased(const TXlsCellRange& r) { return {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1}; }

// Visits the merged ranges of a sheet in list order until Visit says stop.
template <class TVisit>
void ForEachMerged(TWorkSheet& Sheet, TVisit Visit) {
  // The sheet's range list can hold other kinds of ranges, which the cast skips. One TMergedCells
  // may hold several ranges, so a position counts across them: with 3 ranges in the first and 2 in
  // the second, position 3 is the first range of the second.
  TRangeList& ranges = Sheet.Ranges();
  for (int32_t i = 0; i < ranges.Count(); ++i)
    if (const auto* merged = dynamic_cast<const TMergedCells*>(ranges.Item(i)))
      for (int32_t k = 0; k < merged->MergedCount(); ++k)
        if (!Visit(merged->MergedCell(k))) return;
}

}  // namespace

void TGxXLSFile::MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->MergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

void TGxXLSFile::UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  if (TWorkSheet* sheet = ActiveWorkSheet())
    sheet->UnMergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

int32_t TGxXLSFile::CellMergedListCount() {
  TWorkSheet* sheet = ActiveWorkSheet();
  int32_t count = 0;
  // The visitor counts and then returns true, so the walk runs to the end of the list.
  if (sheet != nullptr) ForEachMerged(*sheet, [&count](const TXlsCellRange&) { return ++count, true; });
  return count;
}

TXlsCellRange TGxXLSFile::GetCellMergedBounds(int32_t aRow, int32_t aCol) {
  // A cell no merged range holds is its own range.
  TXlsCellRange bounds{aCol - 1, aRow - 1, aCol - 1, aRow - 1};
  // Without a worksheet the bounds stay at the cell itself, which is returned 1-based like any
  // other result.
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->CellMergedBounds(aRow - 1, aCol - 1, bounds);
  return OneBased(bounds);
}

// Index counts from 0 in the order of ForEachMerged, so valid values run up to
// CellMergedListCount() - 1.
TXlsCellRange TGxXLSFile::GetCellMergedList(int32_t Index) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Without a worksheet a default range is returned unshifted, and no index is refused.
  if (sheet == nullptr) return {};
  int32_t position = 0;
  TXlsCellRange found;
  bool isFound = false;
  ForEachMerged(*sheet, [&](const TXlsCellRange& range) {
    // For Index 1 the first range compares 0 and goes on; the second compares 1, is kept and ends
    // the walk.
    if (position++ != Index) return true;
    found = range;
    isFound = true;
    return false;
  });
  // A negative Index or one past the end matches no position, so it ends up here before found is
  // used.
  if (!isFound) RaiseXls(msg::ListIndexOutOfBounds, {Index});
  return OneBased(found);
}

}  // namespace qm::gridxls
