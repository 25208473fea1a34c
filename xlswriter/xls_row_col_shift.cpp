// Rectangles following a move of whole rows or columns.
#include "xlswriter/xls_row_col_shift.h"

namespace qm::xlswriter {

int32_t MaxLineIndex(TLineKind AKind) { return AKind == TLineKind::Rows ? 65535 : 255; }

bool ShiftLineSpan(int32_t& AFirst, int32_t& ALast, int32_t AFrom, int32_t ATo, int32_t ADest,
                   int32_t AMaxIndex) {
  const int32_t shift = ADest - AFrom;
  const int32_t destLast = ADest + (ATo - AFrom);
  auto moved = [&](int32_t line) { return line >= AFrom && line <= ATo; };
  int32_t first = AFirst;
  int32_t last = ALast;
  if (moved(first) || moved(last)) {
    if (moved(first)) {
      first += shift;
      if (first > AMaxIndex) return false;
      if (first < 0) first = 0;
    }
    if (moved(last)) {
      last += shift;
      if (last < 0) return false;
      if (last > AMaxIndex) last = AMaxIndex;
    }
  } else if (first >= ADest && last <= destLast) {
    // Tested before the partial overlaps, which a covered span could also match.
    return false;  // the block covers it whole
  } else if (first <= ADest && ADest <= last) {
    if (ADest == 0) return false;
    last = ADest - 1;
  } else if (first <= destLast && destLast <= last) {
    if (destLast + 1 > AMaxIndex) return false;
    first = destLast + 1;
  }
  if (last < first) return false;
  AFirst = first;
  ALast = last;
  return true;
}

void ShiftRectsLines(TRangeRects& ARects, TLineKind AKind, int32_t AFrom, int32_t ATo, int32_t ADest) {
  const int32_t maxIndex = MaxLineIndex(AKind);
  // Backwards, so that deleting entry i cannot renumber the entries still to be visited.
  for (int i = ARects.RectsCount() - 1; i >= 0; --i) {
    const TRangeRect rect = ARects.Rect(i);
    const bool rows = AKind == TLineKind::Rows;
    int32_t first = rows ? rect.RowFrom : rect.ColumnFrom;
    int32_t last = rows ? rect.RowTo : rect.ColumnTo;
    if (!ShiftLineSpan(first, last, AFrom, ATo, ADest, maxIndex)) {
      ARects.DeleteRect(i);
    } else if (rows) {
      // The casts lose nothing, as ShiftLineSpan keeps both ends within 0..maxIndex.
      ARects.SetRect(i, static_cast<uint16_t>(first), static_cast<uint16_t>(last), rect.ColumnFrom,
                     rect.ColumnTo);
    } else {
      ARects.SetRect(i, rect.RowFrom, rect.RowTo, static_cast<uint8_t>(first), static_cast<uint8_t>(last));
    }
  }
}

}  // namespace qm::xlswriter
