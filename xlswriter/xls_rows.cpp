// TRow and TRows: heights in points and pixels, and the row store.
#include "xlswriter/xls_rows.h"

#include <cmath>

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_measures.h"

namespace qm::xlswriter {

TRow::TRow(TRows* AOwner, uint16_t AIndex, TCommonWorkbookCellData* ACommonCellData)
    : TCustomRowCol(AOwner, AIndex, ACommonCellData) {
  // Called here and not in the base constructor, where virtual calls such as DefaultSizePx would
  // not yet reach TRow's versions.
  ResetToDefaults();
}

int32_t TRow::DefaultSizePx() const { return ScreenMeasures().DefaultRowHeightPx; }

double TRow::SizeFromPixels(int32_t Px) const { return PixelsToPoints(Px); }

int32_t TRow::PixelsFromSize(double Size) const {
  // Rounds to the nearest pixel where a bare cast would cut off the fraction; in the default
  // rounding mode a tie goes to the even number, 20.5 to 20.
  return static_cast<int32_t>(std::nearbyint(PointsToPixels(Size)));
}

bool TRow::HoldsCell(const TCell& ACell) const { return ACell.Row() == Index(); }

void TRow::Clear() {
  // Goes through the store, which also reaches the row's cells; a row without a store is left as
  // it is.
  if (auto* rows = static_cast<TRows*>(Lines())) rows->ClearRows(Index(), Index());
}

TRows::TRows(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData)
    : TCustomRowCols(AOwner, ACommonWorkbookCellData) {}

TRows::TRowHandle TRows::GetItem(int32_t AIndex) {
  // Checked while still 32 bits wide: after the cast, 65536 would pass as row 0.
  if (AIndex < 0 || AIndex > TCells::kMaxRow) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  return TRowHandle(*this, static_cast<uint16_t>(AIndex));
}

// The downcast holds because MakeLine builds nothing but TRow objects for this store.
TRow* TRows::Find(uint16_t AIndex) const { return static_cast<TRow*>(TCustomRowCols::Find(AIndex)); }

TRow* TRows::GetItemByIndex(int Index) const {
  return static_cast<TRow*>(TCustomRowCols::GetItemByIndex(Index));
}

TRow& TRows::ItemAt(uint16_t AIndex) { return static_cast<TRow&>(LineAt(AIndex)); }

std::unique_ptr<TCustomRowCol> TRows::MakeLine(uint16_t AIndex) {
  return std::make_unique<TRow>(this, AIndex, CommonWorkbookCellData());
}

void TRows::ClearRows(uint16_t ATopRow, uint16_t ABottomRow) { ClearLines(ATopRow, ABottomRow); }

// Deleting rows 3..4 moves rows 5..65535 to 3, so row 5 becomes row 3.
void TRows::DeleteRows(uint16_t ATopRow, uint16_t ABottomRow) { DeleteLines(ATopRow, ABottomRow); }

// With ARowAfter 4 and a count of 2, row 5 lands on row 7. Row 0 cannot be pushed down, and a
// count of 0 changes nothing.
void TRows::InsertRows(uint16_t ARowAfter, uint16_t RowCountToInsert) {
  InsertLines(ARowAfter, RowCountToInsert);
}

void TRows::CopyRows(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ADestTopRow) {
  MoveOrCopyLines(ATopRow, ABottomRow, ADestTopRow, false);
}

void TRows::MoveRows(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ADestTopRow) {
  MoveOrCopyLines(ATopRow, ABottomRow, ADestTopRow, true);
}

}  // namespace qm::xlswriter
