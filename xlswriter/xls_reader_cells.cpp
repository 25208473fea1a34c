// The workbook reader's handlers of cell records: values, blank cells with
// a visible format, formulas with their cached results, and the cell-format
// step every cell record ends with.
#include <string>

#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_reader_values.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {

// MULRK and MULBLANK end with the u16 last column after their items.
constexpr size_t kMulRKItemSize = 6;
// An item is only the format index. The loop runs while more than one item's size remains, so the
// final two bytes, the last column, are not taken for an item.
constexpr size_t kMulBlankItemSize = 2;
// A FORMULA result whose last two bytes are 0xFFFF is not a number; its
// first byte tells what it is.
constexpr uint8_t kFormulaTextResult = 0;
constexpr uint8_t kFormulaBooleanResult = 1;
constexpr size_t kFormulaResultSize = 8;

// Needs all eight bytes of the result. Read as a double, this pattern would be a NaN, so it cannot
// be confused with an ordinary number.
bool IsNonNumberResult(std::string_view AResult) {
  return static_cast<uint8_t>(AResult[6]) == 0xFF && static_cast<uint8_t>(AResult[7]) == 0xFF;
}

double DoubleOf(std::string_view AEightBytes) {
  TReaderBody body(AEightBytes);
  return body.F64();
}

// Whether a format shows on a cell without a value.
bool ShowsOnEmptyCell(const TXFData& AXF) {
  // Locked is tested the other way round from the rest: a cell counts when its lock is off.
  return AXF.FormatIndex != 0 || AXF.Wrap || AXF.FillPattern != TXLPattern::xlPatternNone || AXF.Merge ||
         AXF.Indent != 0 || !AXF.Locked || AXF.LeftBorderStyle != TXLBorderStyle::bsNone ||
         AXF.RightBorderStyle != TXLBorderStyle::bsNone || AXF.TopBorderStyle != TXLBorderStyle::bsNone ||
         AXF.BottomBorderStyle != TXLBorderStyle::bsNone;
}

// The column of the next item of a MULRK or MULBLANK, refused past the
// sheet's last column.
uint16_t NextColumn(uint32_t AColumn) {
  // The caller counts in 32 bits, so the step after 65535 is 65536 and is refused here, where a
  // 16-bit count would wrap to column 0.
  if (AColumn > TCells::kMaxColumn) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  return static_cast<uint16_t>(AColumn);
}

}  // namespace

// Neighbouring cells often share a format, so the last answer is kept. The initial cache index of
// -1 matches no 16-bit index. ApplyXF has already checked that the index lies in the table.
bool TXLSReader::IsDateXF(uint16_t AXFIndex) {
  if (FCacheXFIndex == AXFIndex) return FCacheBaseValueType;
  const TXFData xf = FWorkbook.XFTable().LoadXFToBuffer(AXFIndex);
  const TNumberFormat format = FWorkbook.FormatStrings().GetFormat(xf.FormatIndex);
  std::string kind = FormatKindOfIfmt(format.ifmt);
  // The format string is examined only when the format's number alone does not tell its kind.
  if (kind.empty()) kind = FormatKindOfString(format.FormatString);
  FCacheXFIndex = AXFIndex;
  FCacheBaseValueType = kind == "date";
  return FCacheBaseValueType;
}

void TXLSReader::ApplyXF(uint16_t ARow, uint16_t AColumn, uint16_t AXFIndex) {
  // A cell naming a format that does not exist keeps its value and simply gets no format.
  if (AXFIndex >= FWorkbook.XFTable().Count()) return;
  auto cell = CurrentSheet().Cells().GetItem(ARow, AColumn);
  cell->SetXFTableIndex(AXFIndex);
  // The file stores dates as plain serial numbers, and only the format tells them apart. The value
  // must therefore be in the cell before this step runs.
  if (cell->Value().IsNumeric() && IsDateXF(AXFIndex))
    cell->SetValue(TCellValue::Date(DateOfSerial(cell->Value().AsDouble())));
}

void TXLSReader::SetCellNumber(uint16_t ARow, uint16_t AColumn, uint16_t AXFIndex, double AValue) {
  CurrentSheet().Cells().GetItem(ARow, AColumn)->SetValue(AValue);
  ApplyXF(ARow, AColumn, AXFIndex);
}

void TXLSReader::MakeBlankCell(uint16_t ARow, uint16_t AColumn, uint16_t AXFIndex) {
  if (AXFIndex >= FWorkbook.XFTable().Count()) return;
  // Both tests come before the cell is asked for, so a blank with nothing to show is left out.
  if (!ShowsOnEmptyCell(FWorkbook.XFTable().LoadXFToBuffer(AXFIndex))) return;
  CurrentSheet().Cells().GetItem(ARow, AColumn)->SetXFTableIndex(AXFIndex);
}

void TXLSReader::ReadLabelSST(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  const uint16_t xf = ABody.U16();
  const uint32_t index = ABody.U32();
  // The shared strings come from the globals, so they must have been read before any sheet's
  // cells.
  if (index >= FSST.size()) throw EListError(index);
  CurrentSheet().Cells().GetItem(row, column)->SetValue(SharedStringValue(FSST[index]));
  ApplyXF(row, column, xf);
}

void TXLSReader::ReadLabel(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  const uint16_t xf = ABody.U16();
  const uint16_t length = ABody.U16();
  std::u16string text;
  bool wide = false;
  // The option byte is read only when there are characters, so an empty label may end right after
  // its length.
  if (length != 0) {
    wide = (ABody.U8() & k16BitCharacters) != 0;
    text = ABody.Characters(length, wide);
  }
  // Goes through the same kept form as the shared strings, so both kinds of text become cell
  // values in one way.
  CurrentSheet().Cells().GetItem(row, column)->SetValue(SharedStringValue(SharedStringOf(text, wide)));
  ApplyXF(row, column, xf);
}

void TXLSReader::ReadRK(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  const uint16_t xf = ABody.U16();
  SetCellNumber(row, column, xf, RKValueToDouble(ABody.U32()));
}

void TXLSReader::ReadMulRK(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  uint32_t column = ABody.U16();
  // With two items, 14 bytes remain at first, then 8, then 2: the loop takes both items and stops
  // at the last-column field.
  while (ABody.Remaining() > kMulRKItemSize) {
    const uint16_t xf = ABody.U16();
    SetCellNumber(row, NextColumn(column++), xf, RKValueToDouble(ABody.U32()));
  }
}

void TXLSReader::ReadNumber(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  const uint16_t xf = ABody.U16();
  SetCellNumber(row, column, xf, ABody.F64());
}

void TXLSReader::ReadBlank(TReaderBody& ABody) {
  if (!FOptions.ReadEmptyCells) return;
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  MakeBlankCell(row, column, ABody.U16());
}

void TXLSReader::ReadMulBlank(TReaderBody& ABody) {
  if (!FOptions.ReadEmptyCells) return;
  const uint16_t row = ABody.U16();
  uint32_t column = ABody.U16();
  while (ABody.Remaining() > kMulBlankItemSize) MakeBlankCell(row, NextColumn(column++), ABody.U16());
}

void TXLSReader::ReadBoolErr(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  const uint16_t xf = ABody.U16();
  // Takes two one-byte fields at once: the value, then the error flag. True reads as 1, while an
  // error with code 0 reads as 0x0100, which is 256, so one comparison sorts out all errors.
  const uint16_t value = ABody.U16();
  // Error values have no place in a cell of this library.
  if (value > 1) return;
  CurrentSheet().Cells().GetItem(row, column)->SetValue(value == 1);
  ApplyXF(row, column, xf);
}

void TXLSReader::ReadFormula(TReaderBody& ABody) {
  const uint16_t row = ABody.U16();
  const uint16_t column = ABody.U16();
  const uint16_t xf = ABody.U16();
  const std::string_view result = ABody.Bytes(kFormulaResultSize);
  if (!IsNonNumberResult(result)) {
    CurrentSheet().Cells().GetItem(row, column)->SetValue(DoubleOf(result));
  } else if (static_cast<uint8_t>(result[0]) == kFormulaTextResult) {
    // The text follows in a later STRING record; the cell is remembered, and a non-negative
    // FXFIndex marks it as waiting.
    FRow = row;
    FColumn = column;
    FXFIndex = xf;
  } else if (static_cast<uint8_t>(result[0]) == kFormulaBooleanResult) {
    CurrentSheet().Cells().GetItem(row, column)->SetValue(static_cast<uint8_t>(result[2]) == 1);
  }
  // Runs for every kind of result, so a text result has its format before ReadString supplies the
  // value, and an error result gets its format without a value.
  ApplyXF(row, column, xf);
  if (!FOptions.ReadFormulas) return;
  TRawFormula formula;
  formula.Options = ABody.U16();
  // These four bytes lie between the options and the length of the formula, and are not kept.
  ABody.Skip(4);
  formula.Bytes = std::string(ABody.Bytes(ABody.U16()));
  FFormulas.push_back(std::move(formula));
  // The cell holds the entry's number until the finishing step decodes it.
  CurrentSheet().Cells().GetItem(row, column)->SetFormula(std::to_string(FFormulas.size() - 1));
}

void TXLSReader::ReadString() {
  // A STRING that no formula waits for is ignored. FXFIndex is cleared after use, so a second
  // STRING cannot overwrite the cell.
  if (FXFIndex < 0) return;
  TContinuedReader text = ReadContinued();
  const std::string value = text.ReadString();
  CurrentSheet().Cells().GetItem(FRow, FColumn)->SetValue(SharedStringValue(value));
  FXFIndex = -1;
}

void TXLSReader::ReadSharedFormula(TReaderBody& ABody) {
  if (!FOptions.ReadFormulas) return;
  // Stored under the sheet's index, because shared formulas of all sheets go into one parser.
  PtgParser().SharedFormulas().AddSharedFormula(static_cast<uint16_t>(FCurrentSheetIndex),
                                                ABody.Bytes(ABody.Remaining()));
}

}  // namespace qm::xlswriter
