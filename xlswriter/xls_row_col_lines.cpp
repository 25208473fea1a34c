// Moving and copying whole lines: their row or column objects, their
// cells, and the ranges that lie on them.
#include <algorithm>
#include <set>
#include <vector>

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_item_stores.h"
#include "xlswriter/xls_range.h"
#include "xlswriter/xls_row_col.h"
#include "xlswriter/xls_rows.h"

namespace qm::xlswriter {

void TCustomRowCols::MoveOrCopyLines(int32_t AFrom, int32_t ATo, int32_t ADest, bool AMove) {
  if (ATo < AFrom || ADest == AFrom) return;
  CarryLineObjects(AFrom, ATo, ADest, AMove);
  if (!Owner()) return;
  CarryCells(AFrom, ATo, ADest, AMove);
  if (AMove) ShiftRangesAfterMove(AFrom, ATo, ADest);
}

void TCustomRowCols::DeleteLines(int32_t AFirst, int32_t ALast) {
  if (ALast < AFirst) return;
  ClearLines(AFirst, ALast);
  MoveOrCopyLines(ALast + 1, MaxLineIndex(LineKind()), AFirst, true);
}

void TCustomRowCols::InsertLines(int32_t AAfter, int32_t ACount) {
  MoveOrCopyLines(AAfter + 1, MaxLineIndex(LineKind()), AAfter + 1 + ACount, true);
}

void TCustomRowCols::CarryLineObjects(int32_t AFrom, int32_t ATo, int32_t ADest, bool AMove) {
  const int32_t shift = ADest - AFrom;
  const int32_t maxIndex = MaxLineIndex(LineKind());
  struct TCarried {
    int32_t Target;
    TCustomRowCol::TLineData Data;
  };
  // Every source is read before any target is written, so lines carried
  // onto each other pass on what they held before.
  std::vector<TCarried> carried;
  std::set<int32_t> sources;
  for (int i = 0; i < Count(); ++i) {
    const TCustomRowCol& line = *GetItemByIndex(i);
    if (line.Index() < AFrom || line.Index() > ATo) continue;
    carried.push_back({line.Index() + shift, line.LineData()});
    sources.insert(line.Index());
  }

  if (AMove) {
    // Gone are the lines the block overwrites, and the sources that no
    // other source overwrites.
    const int32_t destLast = ADest + (ATo - AFrom);
    for (int i = Count() - 1; i >= 0; --i) {
      TCustomRowCol* line = GetItemByIndex(i);
      const int32_t index = line->Index();
      const bool gone =
          sources.count(index) != 0 ? sources.count(index - shift) == 0 : index >= ADest && index <= destLast;
      if (gone) DeleteItem(line);
    }
  }

  for (const TCarried& line : carried) {
    if (line.Target < 0 || line.Target > maxIndex) continue;
    LineAt(static_cast<uint16_t>(line.Target)).AssignLineData(line.Data);
  }
}

void TCustomRowCols::CarryCells(int32_t AFrom, int32_t ATo, int32_t ADest, bool AMove) {
  TCells& cells = Cells();
  const auto from = static_cast<uint16_t>(AFrom);
  const auto to = static_cast<uint16_t>(std::min(ATo, MaxLineIndex(LineKind())));
  // The lines as a block of cells across the whole sheet.
  const bool rows = LineKind() == TLineKind::Rows;
  const uint16_t top = rows ? from : 0;
  const uint16_t bottom = rows ? to : TRow::kMaxIndex;
  const uint16_t left = rows ? 0 : from;
  const uint16_t right = rows ? TCells::kMaxColumn : to;
  const int32_t destTop = rows ? ADest : 0;
  const int32_t destLeft = rows ? 0 : ADest;
  cells.CarryStoredCells(top, bottom, left, right, destTop, destLeft, AMove);
  // A move of lines shifts every range afterwards (ShiftRangesAfterMove).
  if (!AMove) cells.FollowMergedRanges(top, bottom, left, right, destTop, destLeft, false);
}

void TCustomRowCols::ShiftRangesAfterMove(int32_t AFrom, int32_t ATo, int32_t ADest) {
  TRanges* ranges = Owner()->Ranges();
  if (!ranges) return;
  // Every merged range lets go of its old cells before any takes its new
  // ones: a range that the move drops would otherwise unmerge the cells
  // that another range has just merged at the same place.
  std::vector<TRange*> merged;
  for (int i = 0; i < ranges->RangesCount(); ++i) {
    TRange& range = ranges->GetItem(i);
    if (!range.Merged()) continue;
    range.UnMergeCells();
    merged.push_back(&range);
  }
  for (int i = 0; i < ranges->RangesCount(); ++i)
    ShiftRectsLines(ranges->GetItem(i), LineKind(), AFrom, ATo, ADest);
  for (TRange* range : merged) range->MergeCells();
}

}  // namespace qm::xlswriter
