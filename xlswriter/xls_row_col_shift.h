// How the rectangles of a sheet's ranges follow whole lines (rows or
// columns) From..To moved to Dest.
//
// An end of a rectangle inside the moved lines moves with them (clamped to
// the sheet); a rectangle with neither end inside loses what the block now
// covers: it ends before the block when it held its first line, starts
// after the block when it held its last line, and goes when the block
// covers it whole. A rectangle left ending before it starts goes too.
#pragma once

#include <cstdint>

#include "xlswriter/xls_rects.h"

namespace qm::xlswriter {

enum class TLineKind : uint8_t { Rows, Columns };

// The last row or column of a sheet.
int32_t MaxLineIndex(TLineKind AKind);

// One span of lines (AFirst..ALast) after the move; False when the
// rectangle goes (the span is then unchanged).
bool ShiftLineSpan(int32_t& AFirst, int32_t& ALast, int32_t AFrom, int32_t ATo, int32_t ADest,
                   int32_t AMaxIndex);

// Every rectangle of ARects after the move, last to first; rectangles that
// go are deleted.
void ShiftRectsLines(TRangeRects& ARects, TLineKind AKind, int32_t AFrom, int32_t ATo, int32_t ADest);

}  // namespace qm::xlswriter
