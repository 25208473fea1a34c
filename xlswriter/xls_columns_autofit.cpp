// TColumns::AutoFit: column widths from the widest displayed text of their
// cells.
#include <algorithm>
#include <array>

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_rich_string.h"
#include "xlswriter/xls_rows.h"

namespace qm::xlswriter {
namespace {

// The width in pixels the cell's displayed text needs, each run of its
// rich format in the run's font; 0 for no text.
int32_t CellTextWidthPx(const TCell& ACell) {
  return MeasureRichText(ACell.ValueAsString(), ACell.Rotation(), ACell.RichFormat(),
                         *ACell.CommonCellData()->FontTable, ACell.FontTableIndex());
}

}  // namespace

// Works in three passes: note the present width of each column, find the widest text per column,
// then set the widths. Nothing is resized during the scan, so the wrap test compares with the
// widths from before the call, whatever the cell order.
void TColumns::AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn, int32_t ATopRow, int32_t ABottomRow,
                       uint16_t AMaxWidthPx) {
  constexpr size_t kColumnCount = TColumn::kMaxIndex + 1;
  // Zero means that no counting text was found, and such a column is left alone at the end.
  std::array<int32_t, kColumnCount> newWidths{};
  std::array<int32_t, kColumnCount> currentWidths{};
  for (uint16_t column = 0; column < kColumnCount; ++column) {
    const TColumn* stored = Find(column);
    currentWidths[column] = stored ? stored->WidthPx() : ScreenMeasures().DefaultColumnWidthPx;
  }

  // Without an owner the cells are not read, so no width changes.
  if (Owner()) {
    const TCells& cells = Cells();
    for (int i = 0; i < cells.Count(); ++i) {
      const TCell& cell = *cells.GetItemByIndex(i);
      // A range that ends before it starts, such as 5 to 3, matches no cell.
      if (cell.Col() < ALeftColumn || cell.Col() > ARightColumn || cell.Row() < ATopRow ||
          cell.Row() > ABottomRow || cell.Merged())
        continue;
      int32_t width = CellTextWidthPx(cell);
      // In a 64 px column, a wrapping cell that needs 120 px is ignored, while one that needs 50
      // px counts and can shrink the column to 50.
      if (cell.Wrap() && width > currentWidths[cell.Col()]) width = 0;
      if (width <= 0) continue;
      width = std::min<int32_t>(width, AMaxWidthPx);
      newWidths[cell.Col()] = std::max(newWidths[cell.Col()], width);
    }
  }

  // ItemAt is reached only for columns with a new width.
  for (uint16_t column = 0; column < kColumnCount; ++column)
    if (newWidths[column] > 0) ItemAt(column).SetWidthPx(newWidths[column]);
}

void TColumns::AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn, uint16_t AMaxWidthPx) {
  AutoFit(ALeftColumn, ARightColumn, 0, TRow::kMaxIndex, AMaxWidthPx);
}

void TColumns::AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn) {
  AutoFit(ALeftColumn, ARightColumn, kAutoFitMaxWidthPx);
}

void TColumns::AutoFit() { AutoFit(0, TColumn::kMaxIndex); }

}  // namespace qm::xlswriter
