// TColumns::AutoFit: column widths from the widest displayed text of their
// cells.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_rows.h"

namespace qm::xlswriter {
namespace {

constexpr int32_t kMinTextWidthPx = 12;

// The width in pixels the cell's displayed text needs in the cell's font
// and rotation, with the margins a spreadsheet application leaves around
// it; 0 for no text. The text is measured in the cell's own font whatever
// runs of a rich format it carries.
int32_t CellTextWidthPx(const TCell& ACell) {
  const std::u16string text = ACell.ValueAsString();
  if (text.empty()) return 0;
  const TTextExtent extent = GetTextExtent(text, ACell.FontTableIndex(), *ACell.CommonCellData()->FontTable);
  const double width = extent.Width;
  double result = std::nearbyint(width * 0.6 / static_cast<double>(text.size()) + width * 1.035466);
  const double height = std::nearbyint(extent.Height * 1.5);
  const int rotation = ACell.Rotation();
  if (rotation == 90) {
    result = height;
  } else if (rotation != 0) {
    const double radians = rotation * std::numbers::pi / 180.0;
    result = std::nearbyint(std::sin(radians) * height + std::cos(radians) * result);
  }
  return std::max(static_cast<int32_t>(result), kMinTextWidthPx);
}

}  // namespace

void TColumns::AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn, int32_t ATopRow, int32_t ABottomRow,
                       uint16_t AMaxWidthPx) {
  constexpr size_t kColumnCount = TColumn::kMaxIndex + 1;
  std::array<int32_t, kColumnCount> newWidths{};
  std::array<int32_t, kColumnCount> currentWidths{};
  for (uint16_t column = 0; column < kColumnCount; ++column) {
    const TColumn* stored = Find(column);
    currentWidths[column] = stored ? stored->WidthPx() : ScreenMeasures().DefaultColumnWidthPx;
  }

  if (Owner()) {
    const TCells& cells = Cells();
    for (int i = 0; i < cells.Count(); ++i) {
      const TCell& cell = *cells.GetItemByIndex(i);
      if (cell.Col() < ALeftColumn || cell.Col() > ARightColumn || cell.Row() < ATopRow ||
          cell.Row() > ABottomRow || cell.Merged())
        continue;
      int32_t width = CellTextWidthPx(cell);
      if (cell.Wrap() && width > currentWidths[cell.Col()]) width = 0;
      if (width <= 0) continue;
      width = std::min<int32_t>(width, AMaxWidthPx);
      newWidths[cell.Col()] = std::max(newWidths[cell.Col()], width);
    }
  }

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
