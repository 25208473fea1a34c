// TDrawGrid's merged cells: areas of cells drawn as one.
#include <algorithm>

#include "platform/window/draw_grid.h"

namespace qm::platform {

namespace {

bool Overlap(const TGridRect& a, const TGridRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

bool TDrawGrid::MergeCells(int32_t col, int32_t row, int32_t width, int32_t height) {
  if (width < 1 || height < 1 || (width == 1 && height == 1)) return false;
  // The room left is measured before the far corner is worked out, so that
  // no size however large can overflow it.
  if (col < 0 || row < 0 || width > ColCount() - col || height > fRowCount - row) return false;
  const TGridRect area{col, row, col + width - 1, row + height - 1};
  if (std::any_of(fMergedAreas.begin(), fMergedAreas.end(), [&](const TGridRect& m) { return Overlap(m, area); }))
    return false;
  fMergedAreas.push_back(area);
  InvalidateGrid();
  return true;
}

void TDrawGrid::SplitCellsOfRow(int32_t row) {
  std::erase_if(fMergedAreas, [row](const TGridRect& m) { return m.Top == row; });
  InvalidateGrid();
}

std::optional<TGridRect> TDrawGrid::MergedArea(int32_t col, int32_t row) const {
  for (const TGridRect& m : fMergedAreas)
    if (m.Contains(col, row)) return m;
  return std::nullopt;
}

}  // namespace qm::platform
