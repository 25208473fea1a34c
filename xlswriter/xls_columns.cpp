// TColumn and TColumns: widths in characters and pixels, and the column
// store.
#include "xlswriter/xls_columns.h"

#include <cmath>

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_measures.h"

namespace qm::xlswriter {

// Gives the shared row-and-column code its column side: default width, conversion between
// characters and pixels, and which cells belong to a column. TColumns checks column indexes, makes
// TColumn objects for the store and passes the range operations on to the line operations of its
// base class. The casts from line to column rely on MakeLine creating nothing but TColumn objects.
TColumn::TColumn(TColumns* AOwner, uint16_t AIndex, TCommonWorkbookCellData* ACommonCellData)
    : TCustomRowCol(AOwner, AIndex, ACommonCellData) {
  ResetToDefaults();
}

int32_t TColumn::DefaultSizePx() const { return ScreenMeasures().DefaultColumnWidthPx; }

double TColumn::SizeFromPixels(int32_t Px) const { return PixelsToColumnWidth(Px); }

// Rounds to a whole pixel in the current rounding mode. In the default mode halves go to the even
// number: 64.5 gives 64 and 65.5 gives 66.
int32_t TColumn::PixelsFromSize(double Size) const {
  return static_cast<int32_t>(std::nearbyint(ColumnWidthToPixels(Size)));
}

bool TColumn::HoldsCell(const TCell& ACell) const { return ACell.Col() == Index(); }

void TColumn::Clear() {
  // Goes through the store as a range of one column; a column without a store is left as it is.
  if (auto* columns = static_cast<TColumns*>(Lines())) columns->ClearColumns(Index(), Index());
}

TColumns::TColumns(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData)
    : TCustomRowCols(AOwner, ACommonWorkbookCellData) {}

TColumns::TColumnHandle TColumns::GetItem(int32_t AIndex) {
  // Checked before narrowing, as 65536 would otherwise become column 0.
  if (AIndex < 0 || AIndex > TColumn::kMaxIndex) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  return TColumnHandle(*this, static_cast<uint16_t>(AIndex));
}

TColumn* TColumns::Find(uint16_t AIndex) const { return static_cast<TColumn*>(TCustomRowCols::Find(AIndex)); }

TColumn* TColumns::GetItemByIndex(int Index) const {
  return static_cast<TColumn*>(TCustomRowCols::GetItemByIndex(Index));
}

TColumn& TColumns::ItemAt(uint16_t AIndex) {
  // Repeated here because a 16-bit index can still lie past the last column.
  if (AIndex > TColumn::kMaxIndex) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  return static_cast<TColumn&>(LineAt(AIndex));
}

std::unique_ptr<TCustomRowCol> TColumns::MakeLine(uint16_t AIndex) {
  return std::make_unique<TColumn>(this, AIndex, CommonWorkbookCellData());
}

void TColumns::ClearColumns(uint16_t ALeftColumn, uint16_t ARightColumn) {
  ClearLines(ALeftColumn, ARightColumn);
}

void TColumns::DeleteColumns(uint16_t ALeftColumn, uint16_t ARightColumn) {
  DeleteLines(ALeftColumn, ARightColumn);
}

void TColumns::InsertColumns(uint16_t AColumnAfter, uint16_t ColumnCountToInsert) {
  InsertLines(AColumnAfter, ColumnCountToInsert);
}

void TColumns::CopyColumns(uint16_t ALeftColumn, uint16_t ARightColumn, uint16_t ADestLeftColumn) {
  // The last argument picks the mode: false copies and true, in MoveColumns, moves.
  MoveOrCopyLines(ALeftColumn, ARightColumn, ADestLeftColumn, false);
}

void TColumns::MoveColumns(uint16_t ALeftColumn, uint16_t ARightColumn, uint16_t ADestLeftColumn) {
  MoveOrCopyLines(ALeftColumn, ARightColumn, ADestLeftColumn, true);
}

}  // namespace qm::xlswriter
