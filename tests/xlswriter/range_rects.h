// The rectangles of a set of ranges, in order, for comparing as a whole.
#pragma once

#include <vector>

#include "xlswriter/xls_rects.h"

namespace qm::xlswriter::testing {

inline std::vector<TRangeRect> RectsOf(const TRangeRects& ARects) {
  std::vector<TRangeRect> Result;
  for (int Index = 0; Index < ARects.RectsCount(); ++Index) Result.push_back(ARects.Rect(Index));
  return Result;
}

}  // namespace qm::xlswriter::testing
