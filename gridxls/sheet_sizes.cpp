// The sizes, hidden state and formats of a worksheet's columns and rows.
#include "gridxls/sheet_sizes.h"

#include <memory>

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Reads and changes column entries and row records that belong to the sheet; the class holds only
// a reference to it. Getters look an entry up through Column or Row and fall back to a default
// when there is none. Setters that need an entry go through MakeColumn, MakeRow or the row list,
// which bring in the index check. Setting a format also walks the stored cells, which carry a
// format of their own.
constexpr uint16_t ColumnHidden = 0x0001;
constexpr uint16_t FirstCellXF = 15;
constexpr int32_t LastColumn = 255;
constexpr int32_t LastRow = 65535;
constexpr int32_t MaxColWidth = 65535;
// A ROW record keeps the height in 15 bits.
constexpr int32_t MaxRowHeight = 32767;

// Writers refuse what the records cannot hold instead of storing it cut.
int32_t CheckedColumn(int32_t aCol) {
  if (aCol < 0 || aCol > LastColumn) RaiseXls(msg::InvalidColumn, {aCol});
  return aCol;
}

int32_t CheckedRow(int32_t aRow) {
  if (aRow < 0 || aRow > LastRow) RaiseXls(msg::InvalidRow, {aRow});
  return aRow;
}

// The test runs on the 32-bit value before the cast; a width of 65536 would otherwise be stored as
// 0. Max itself is accepted.
uint16_t CheckedSize(int32_t Value, int32_t Max, std::u16string_view Name) {
  if (Value < 0 || Value > Max) RaiseXls(msg::PropertyIndexOutOfRange, {Value, std::u16string(Name), 0, Max});
  return static_cast<uint16_t>(Value);
}

}  // namespace

TColInfo* TSheetSizes::Column(int32_t aCol) {
  TColInfoList& columns = FSheet.Columns();
  int32_t index = 0;
  return columns.Find(aCol, index) ? columns.Item(index) : nullptr;
}

// Width, XF and Options count only for a new entry. An existing one comes back unchanged, so
// callers also assign the field they mean to set on the result.
TColInfo& TSheetSizes::MakeColumn(int32_t aCol, uint16_t Width, uint16_t XF, uint16_t Options) {
  if (TColInfo* column = Column(CheckedColumn(aCol))) return *column;
  TColInfoList& columns = FSheet.Columns();
  int32_t index = 0;
  // Column has just found nothing, so this search fails too; it is run for index, the place to
  // insert at.
  columns.Find(aCol, index);
  columns.Insert(index, std::make_unique<TColInfo>(static_cast<uint16_t>(aCol), Width, XF, Options));
  return *columns.Item(index);
}

int32_t TSheetSizes::GetColWidth(int32_t aCol, bool HiddenIsZero) {
  const TColInfo* column = Column(aCol);
  if (column == nullptr) return FSheet.DefColWidth();
  if (HiddenIsZero && (column->Options & ColumnHidden) != 0) return 0;
  return column->Width;
}

void TSheetSizes::SetColWidth(int32_t aCol, int32_t Value) {
  const uint16_t width = CheckedSize(Value, MaxColWidth, u"ColumnWidth");
  MakeColumn(aCol, width, FirstCellXF, 0).Width = width;
}

bool TSheetSizes::GetColHidden(int32_t aCol) {
  const TColInfo* column = Column(aCol);
  return column != nullptr && (column->Options & ColumnHidden) != 0;
}

void TSheetSizes::SetColHidden(int32_t aCol, bool Value) {
  if (Value) {
    // A new entry gets the default width, so showing the column later finds a size. The |= serves
    // an existing entry, whose other option bits must stay.
    MakeColumn(aCol, static_cast<uint16_t>(FSheet.DefColWidth()), FirstCellXF, ColumnHidden).Options |= ColumnHidden;
    return;
  }
  TColInfo* column = Column(aCol);
  if (column == nullptr) return;
  if (column->Width == 0) column->Width = static_cast<uint16_t>(FSheet.DefColWidth());
  column->Options &= static_cast<uint16_t>(~ColumnHidden);
}

int32_t TSheetSizes::GetColFormat(int32_t aCol) {
  const TColInfo* column = Column(aCol);
  // An entry made only for a width or a hidden state carries FirstCellXF, so such a column reads
  // 15 here, not -1.
  return column == nullptr ? -1 : column->XF;
}

void TSheetSizes::SetColFormat(int32_t aCol, int32_t XF) {
  MakeColumn(aCol, static_cast<uint16_t>(FSheet.DefColWidth()), static_cast<uint16_t>(XF), 0).XF =
      static_cast<uint16_t>(XF);
  const TCellList& rows = FSheet.Cells().CellList();
  for (int32_t row = 0; row < rows.Count(); ++row) {
    TCellRecordList* cells = rows.Items(row);
    if (cells == nullptr) continue;
    for (int32_t i = 0; i < cells->Count(); ++i)
      if (cells->Items(i)->Column() == aCol) cells->Items(i)->SetXF(static_cast<uint16_t>(XF));
  }
}

TRowRecord* TSheetSizes::Row(int32_t aRow) {
  TRowRecordList& rows = FSheet.Cells().RowList();
  return rows.HasRow(aRow) ? rows.Items(aRow) : nullptr;
}

TRowRecord& TSheetSizes::MakeRow(int32_t aRow) {
  TRowRecordList& rows = FSheet.Cells().RowList();
  // The index is checked before the list is touched, and the lookup below relies on AddRow having
  // left a record there.
  rows.AddRow(CheckedRow(aRow));
  return *rows.Items(aRow);
}

int32_t TSheetSizes::GetRowHeight(int32_t aRow, bool HiddenIsZero) {
  const TRowRecord* row = Row(aRow);
  if (row == nullptr) return FSheet.DefRowHeight();
  if (HiddenIsZero && row->IsHidden()) return 0;
  return row->Height();
}

void TSheetSizes::SetRowHeight(int32_t aRow, int32_t Value) {
  const uint16_t height = CheckedSize(Value, MaxRowHeight, u"RowHeight");
  FSheet.Cells().RowList().SetRowHeight(CheckedRow(aRow), height);
}

bool TSheetSizes::GetRowHidden(int32_t aRow) {
  const TRowRecord* row = Row(aRow);
  return row != nullptr && row->IsHidden();
}

// Even a Value of false makes a missing ROW record, while SetColHidden leaves a column without an
// entry alone.
void TSheetSizes::SetRowHidden(int32_t aRow, bool Value) { MakeRow(aRow).Hide(Value); }

int32_t TSheetSizes::GetRowFormat(int32_t aRow) {
  const TRowRecord* row = Row(aRow);
  // A ROW record may exist for its height or hidden state alone; its XF counts only when it is
  // marked as formatted.
  return row != nullptr && row->IsFormatted() ? row->XF() : -1;
}

void TSheetSizes::SetRowFormat(int32_t aRow, int32_t XF) {
  MakeRow(aRow).SetXF(static_cast<uint16_t>(XF));
  const TCellList& rows = FSheet.Cells().CellList();
  // The cell list can end before this row, which then has no cells to change.
  if (aRow >= rows.Count()) return;
  if (TCellRecordList* cells = rows.Items(aRow))
    for (int32_t i = 0; i < cells->Count(); ++i) cells->Items(i)->SetXF(static_cast<uint16_t>(XF));
}

}  // namespace qm::gridxls
