// Column widths and row heights of a worksheet for its drawing.
#include "gridxls/worksheet_sizes.h"

#include <algorithm>
#include <functional>

#include "gridxls/rowcol_ops_attributes.h"

namespace qm::gridxls {

namespace {

constexpr int32_t ColumnCount = 256;
constexpr int32_t RowCount = 65536;

// Sums[i] is the edge of item i: the sizes of items 0 to i - 1.
int64_t EdgeOf(std::vector<int64_t>& Sums, int32_t Count, int32_t Index,
               const std::function<int32_t(int32_t)>& SizeOf) {
  if (Sums.empty()) {
    Sums.assign(static_cast<std::size_t>(Count) + 1, 0);
    for (int32_t i = 0; i < Count; ++i)
      Sums[static_cast<std::size_t>(i) + 1] = Sums[static_cast<std::size_t>(i)] + SizeOf(i);
  }
  return Sums[static_cast<std::size_t>(std::clamp(Index, 0, Count))];
}

}  // namespace

int32_t TWorkSheetSizes::GetColWidth(int32_t aCol) const {
  return aCol >= 0 && aCol < ColumnCount ? TRowColAttributes(FSheet).GetColWidth(aCol, true) : 0;
}

int32_t TWorkSheetSizes::GetRowHeight(int32_t aRow) const {
  return aRow >= 0 && aRow < RowCount ? TRowColAttributes(FSheet).GetRowHeight(aRow, true) : 0;
}

int64_t TWorkSheetSizes::ColLeft(int32_t aCol) const {
  return EdgeOf(FColLefts, ColumnCount, aCol, [this](int32_t c) { return GetColWidth(c); });
}

int64_t TWorkSheetSizes::RowTop(int32_t aRow) const {
  return EdgeOf(FRowTops, RowCount, aRow, [this](int32_t r) { return GetRowHeight(r); });
}

}  // namespace qm::gridxls
