// Column widths and row heights of a worksheet for its drawing.
#include "gridxls/worksheet_sizes.h"

#include <algorithm>
#include <functional>

#include "gridxls/rowcol_ops_attributes.h"

namespace qm::gridxls {

namespace {

constexpr int32_t ColumnCount = 256;
constexpr int32_t RowCount = 65536;

// Sums[i] is the edge of item i: the sizes of items 0 to i - 1, summed as
// far as they are asked for.
int64_t EdgeOf(std::vector<int64_t>& Sums, int32_t Count, int32_t Index,
               const std::function<int32_t(int32_t)>& SizeOf) {
  const auto at = static_cast<std::size_t>(std::clamp(Index, 0, Count));
  if (Sums.empty()) Sums.push_back(0);
  while (Sums.size() <= at) Sums.push_back(Sums.back() + SizeOf(static_cast<int32_t>(Sums.size()) - 1));
  return Sums[at];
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
