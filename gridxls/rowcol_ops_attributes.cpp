// Widths, heights, hidden flags and default formats of whole rows and
// columns of a worksheet.
#include "gridxls/rowcol_ops_attributes.h"

#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Reads and changes column attributes through the sheet's column formats and row attributes
// through its ROW records. The getters only look up, and fall back to a default, false or -1 when
// nothing is stored. The setters make a missing entry first, except when a column is unhidden.
// Setting a format also rewrites the XF of cells that already exist, so that they agree with their
// row or column. Positions are range-checked before use, and 16-bit values before they are
// narrowed.
constexpr uint16_t kHiddenColumn = 0x0001;
constexpr int32_t kMaxWordValue = 65535;

void CheckRow(int32_t aRow) {
  if (aRow < 0 || aRow > MaxRow) RaiseXls(msg::InvalidRow, {int64_t{aRow}});
}

void CheckCol(int32_t aCol) {
  if (aCol < 0 || aCol > MaxCol) RaiseXls(msg::InvalidColumn, {int64_t{aCol}});
}

// Widths, heights and formats are 16-bit fields.
uint16_t CheckedWord(int32_t Value, std::u16string_view Name) {
  // Checked before the cast, which would otherwise wrap: 65536 would be stored as 0.
  if (Value < 0 || Value > kMaxWordValue)
    RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{Value}, std::u16string(Name), int64_t{0}, int64_t{kMaxWordValue}});
  return static_cast<uint16_t>(Value);
}

}  // namespace

TColInfo* TRowColAttributes::ColInfo(int32_t aCol) {
  CheckCol(aCol);
  int32_t index = 0;
  return FSheet.Columns().Find(aCol, index) ? FSheet.Columns().Item(index) : nullptr;
}

TColInfo& TRowColAttributes::MakeColInfo(int32_t aCol, int32_t Width) {
  // ColInfo also checks aCol, so the narrowing to 16 bits below loses nothing.
  if (TColInfo* info = ColInfo(aCol)) return *info;
  int32_t index = 0;
  // Repeated because ColInfo does not hand out its index; after a miss, index is the place to
  // insert at.
  FSheet.Columns().Find(aCol, index);
  FSheet.Columns().Insert(index, std::make_unique<TColInfo>(static_cast<uint16_t>(aCol), static_cast<uint16_t>(Width),
                                                            DefaultCellXF, uint16_t{0}));
  return *FSheet.Columns().Item(index);
}

int32_t TRowColAttributes::GetColWidth(int32_t aCol, bool HiddenIsZero) {
  const TColInfo* info = ColInfo(aCol);
  if (info == nullptr) return FSheet.DefColWidth();
  if (HiddenIsZero && (info->Options & kHiddenColumn) != 0) return 0;
  return info->Width;
}

void TRowColAttributes::SetColWidth(int32_t aCol, int32_t Value) {
  // Checked before MakeColInfo, so a refused width leaves no new column format behind.
  const uint16_t width = CheckedWord(Value, u"ColWidth");
  MakeColInfo(aCol, width).Width = width;
}

bool TRowColAttributes::GetColHidden(int32_t aCol) {
  const TColInfo* info = ColInfo(aCol);
  return info != nullptr && (info->Options & kHiddenColumn) != 0;
}

void TRowColAttributes::SetColHidden(int32_t aCol, bool Value) {
  if (Value) {
    // The flag needs a column format to live in. A new one starts with the default width, which
    // shows again once the column is unhidden.
    TColInfo& info = MakeColInfo(aCol, FSheet.DefColWidth());
    info.Options |= kHiddenColumn;
    return;
  }
  TColInfo* info = ColInfo(aCol);
  if (info == nullptr) return;
  // A column hidden by a zero width would stay invisible.
  if (info->Width == 0) info->Width = static_cast<uint16_t>(FSheet.DefColWidth());
  info->Options &= static_cast<uint16_t>(~kHiddenColumn);
}

int32_t TRowColAttributes::GetColFormat(int32_t aCol) {
  const TColInfo* info = ColInfo(aCol);
  return info != nullptr ? info->XF : -1;
}

void TRowColAttributes::SetColFormat(int32_t aCol, int32_t XF) {
  // Checked first, so a refused XF changes neither the column nor its cells.
  const uint16_t xf = CheckedWord(XF, u"ColFormat");
  MakeColInfo(aCol, FSheet.DefColWidth()).XF = xf;
  TCellList& cells = FSheet.Cells().CellList();
  for (int32_t r = 0; r < cells.Count(); ++r) {
    TCellRecordList* row = cells.Items(r);
    int32_t index = 0;
    // Cells are only updated, not created: a row without a cell in this column is passed over.
    if (row != nullptr && row->Find(aCol, index)) row->Items(index)->SetXF(xf);
  }
}

TRowRecord* TRowColAttributes::RowOrNone(int32_t aRow) {
  CheckRow(aRow);
  TRowRecordList& rows = FSheet.Cells().RowList();
  return rows.HasRow(aRow) ? rows.Items(aRow) : nullptr;
}

int32_t TRowColAttributes::GetRowHeight(int32_t aRow, bool HiddenIsZero) {
  const TRowRecord* row = RowOrNone(aRow);
  if (row == nullptr) return FSheet.DefRowHeight();
  if (HiddenIsZero && row->IsHidden()) return 0;
  return row->Height();
}

void TRowColAttributes::SetRowHeight(int32_t aRow, int32_t Value) {
  CheckRow(aRow);
  FSheet.Cells().RowList().SetRowHeight(aRow, CheckedWord(Value, u"RowHeight"));
}

bool TRowColAttributes::GetRowHidden(int32_t aRow) {
  const TRowRecord* row = RowOrNone(aRow);
  return row != nullptr && row->IsHidden();
}

void TRowColAttributes::SetRowHidden(int32_t aRow, bool Value) {
  CheckRow(aRow);
  // Items is dereferenced at once, so AddRow must come first, for unhiding too; SetColHidden
  // instead leaves a column without a format alone.
  FSheet.Cells().RowList().AddRow(aRow);
  FSheet.Cells().RowList().Items(aRow)->Hide(Value);
}

int32_t TRowColAttributes::GetRowFormat(int32_t aRow) {
  const TRowRecord* row = RowOrNone(aRow);
  // XF() answers 15 for an unformatted row, so the flag is tested here to tell "no format" from a
  // real 15.
  return row != nullptr && row->IsFormatted() ? row->XF() : -1;
}

void TRowColAttributes::SetRowFormat(int32_t aRow, int32_t XF) {
  CheckRow(aRow);
  const uint16_t xf = CheckedWord(XF, u"RowFormat");
  FSheet.Cells().RowList().AddRow(aRow);
  FSheet.Cells().RowList().Items(aRow)->SetXF(xf);
  TCellList& cells = FSheet.Cells().CellList();
  // The cell list can be shorter than the sheet: with a Count of 10, formatting row 12 changes
  // only its ROW record.
  if (aRow >= cells.Count()) return;
  if (TCellRecordList* row = cells.Items(aRow))
    for (int32_t i = 0; i < row->Count(); ++i)
      if (TCellRecord* cell = row->Items(i)) cell->SetXF(xf);
}

}  // namespace qm::gridxls
