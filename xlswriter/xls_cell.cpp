// TCell: values, extra texts, and the formats a new cell takes from its
// row and column.
#include "xlswriter/xls_cell.h"

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_item_stores.h"
#include "xlswriter/xls_number_format.h"

namespace qm::xlswriter {

TCell::TCell(TCells* AOwner, uint16_t ARow, uint16_t ACol, TCommonWorkbookCellData* ACommonCellData)
    : TCustomXLSItem(AOwner, ACommonCellData) {
  // The position is set first, so that ApplyLineFormats finds the row and column in place.
  FData.Row = ARow;
  FData.Col = ACol;
  if (ACommonCellData->ProcessingState != TXLSProcessingState::psReading) ApplyLineFormats();
}

void TCell::SetValue(const TCellValue& V) {
  if (!IsCellValueType(V.VarType())) throw EXLSError(TXLSErrorCode::EXLS_BADCELLVALUE);
  if (V.IsString() && V.TextLength() > kMaxCellTextLength) throw EXLSError(TXLSErrorCode::EXLS_BADCELLVALUE);
  // Must come before the assignment, since it tests the old value. A date that replaces another
  // date leaves the number format alone, even if none is set.
  if (V.IsDate() && !FData.Value.IsDate() && FormatStringIndex() == 0)
    SetFormatStringIndex(kDefaultDateFormatPosition);
  FData.Value = V;
  // Null does not store the cell, but a cell already stored is not removed here either; Clear does
  // that.
  if (!V.IsNull()) Store();
}

void TCell::SetFormula(const std::string& Value) {
  // An unchanged text does not store the cell, so setting an empty formula on a new cell leaves it
  // temporary.
  if (Value == FData.Formula) return;
  FData.Formula = Value;
  Store();
}

void TCell::SetRichFormat(const std::string& Value) {
  if (Value == FData.RichFormat) return;
  FData.RichFormat = Value;
  Store();
}

void TCell::SetHyperlink(const std::u16string& Value) {
  if (Value == FData.Hyperlink) return;
  FData.Hyperlink = Value;
  constexpr TXLColorIndex kLinkBlue = 5;
  SetFontColorIndex(kLinkBlue);
  SetFontUnderline(true);
  if (FData.Value.IsEmpty()) SetValue(TCellValue(Value));
  // SetValue runs only for a cell without a value, so a cell that already has one is stored here.
  Store();
}

std::u16string TCell::ValueAsString() const {
  const TCommonWorkbookCellData& common = *CommonCellData();
  const TNumberFormat format = common.FormatStringsTable->GetFormat(FormatStringIndex());
  // Built-in formats follow the user's locale, except in a workbook read
  // from a file, which shows them as the file wrote them.
  const bool patternFromList =
      common.ProcessingState == TXLSProcessingState::psDataFromFile || IsUserFormat(format.ifmt);
  // The pattern is a view into the local format, which lives until the call returns. An empty
  // pattern leaves ifmt alone to name the format.
  return FormatCellValue(FData.Value, format.ifmt,
                         patternFromList ? std::u16string_view(format.FormatString) : std::u16string_view());
}

void TCell::Clear() { Owner()->DeleteItem(this); }

void TCell::AssignData(const TCell* ASource) {
  if (!ASource || ASource == this) return;
  AssignCellData(ASource->FData, ASource->XFTableIndex(), ASource->Stored());
}

void TCell::AssignCellData(const TCellData& AData, int32_t AXFTableIndex, bool ASourceStored) {
  // The copy below overwrites the position too, so it is saved first and put back. The value
  // bypasses SetValue, so a date gets no default format here; the format comes from AXFTableIndex.
  const uint16_t row = FData.Row, col = FData.Col;
  FData = AData;
  FData.Row = row;
  FData.Col = col;
  SetXFTableIndexField(AXFTableIndex);
  if (ASourceStored) Store();
}

}  // namespace qm::xlswriter
