// TGxXLSFile: the window, page, print and outline options of the active
// sheet (most of them only on a worksheet), its manual page breaks and
// automatic sizes, and the workbook's switches. Rows and columns arrive
// 1-based; page-break numbers pass unchanged, so that a break at row n
// prints after the n-th row. Options of any sheet raise for a sheet number
// outside the workbook.
#include "gridxls/autofit_measures.h"
#include "gridxls/page_breaks_sheet.h"
#include "gridxls/sheet_options_outline.h"
#include "gridxls/sheet_options_print.h"
#include "gridxls/sheet_window_options.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {

namespace {

// An option of the worksheet, or Default for a sheet of another kind.
template <class TOptions, class TValue>
TValue Get(TWorkSheet* Sheet, TValue (TOptions::*Getter)() const, TValue Default) {
  // The options object is a temporary made over the sheet for this one read. TValue is deduced
  // from both the getter and Default, so the two types must match exactly: a bool getter needs
  // true or false, an int32_t getter an int.
  return Sheet == nullptr ? Default : (TOptions(*Sheet).*Getter)();
}

// Sets an option of the worksheet; nothing for a sheet of another kind.
template <class TOptions, class TArg, class TValue>
void Set(TWorkSheet* Sheet, void (TOptions::*Setter)(TArg), const TValue& Value) {
  // A sheet of another kind is passed over silently, so callers get no sign that the value was not
  // stored.
  if (Sheet == nullptr) return;
  // TArg and TValue are deduced apart, so a setter may take its argument by value or by const
  // reference while Value is always held by reference.
  TOptions options(*Sheet);
  (options.*Setter)(Value);
}

// What a sheet that is no worksheet reports.
constexpr int32_t DefaultPrintScale = 100;
// Serves as the default for both the horizontal and the vertical resolution.
constexpr int32_t DefaultPrintResolution = 600;

}  // namespace

// The third argument is what a sheet that is no worksheet reports, here that its grid lines are
// shown.
bool TGxXLSFile::GetShowGridLines() { return Get(ActiveWorkSheet(), &TSheetWindowOptions::ShowGridLines, true); }
void TGxXLSFile::SetShowGridLines(bool Value) { Set(ActiveWorkSheet(), &TSheetWindowOptions::SetShowGridLines, Value); }
bool TGxXLSFile::GetShowGridHeaders() { return Get(ActiveWorkSheet(), &TSheetWindowOptions::ShowGridHeaders, true); }
void TGxXLSFile::SetShowGridHeaders(bool Value) {
  Set(ActiveWorkSheet(), &TSheetWindowOptions::SetShowGridHeaders, Value);
}
// Reading goes through ActiveAnySheet and so covers every kind of sheet, while the setter below
// acts on worksheets only.
int32_t TGxXLSFile::GetSheetZoom() { return TSheetWindowOptions(ActiveAnySheet()).SheetZoom(); }
void TGxXLSFile::SetSheetZoom(int32_t Value) { Set(ActiveWorkSheet(), &TSheetWindowOptions::SetSheetZoom, Value); }

// Header, footer and margins belong to sheets of any kind, so these six methods use ActiveAnySheet
// and need no default value.
std::u16string TGxXLSFile::GetPageHeader() { return TSheetPageOptions(ActiveAnySheet()).PageHeader(); }
void TGxXLSFile::SetPageHeader(const std::u16string& Value) { TSheetPageOptions(ActiveAnySheet()).SetPageHeader(Value); }
std::u16string TGxXLSFile::GetPageFooter() { return TSheetPageOptions(ActiveAnySheet()).PageFooter(); }
void TGxXLSFile::SetPageFooter(const std::u16string& Value) { TSheetPageOptions(ActiveAnySheet()).SetPageFooter(Value); }
TXlsMargins TGxXLSFile::GetMargins() { return TSheetPageOptions(ActiveAnySheet()).Margins(); }
void TGxXLSFile::SetMargins(const TXlsMargins& Value) { TSheetPageOptions(ActiveAnySheet()).SetMargins(Value); }

void TGxXLSFile::FreezePanes(int32_t Row, int32_t Col) {
  // Row and Col name the first cell that is not frozen, counted from 1: FreezePanes(2, 1) passes 1
  // and 0, which is one frozen row and no frozen column.
  TSheetWindowOptions(ActiveAnySheet()).FreezePanes(Row - 1, Col - 1);
}

void TGxXLSFile::GetFrozenPanes(int32_t& Row, int32_t& Col) {
  // The results are zeroed before the call and raised by one after it, so if the call sets nothing
  // the caller gets 1 and 1, the values that freeze nothing in FreezePanes.
  Row = Col = 0;
  TSheetWindowOptions(ActiveAnySheet()).GetFrozenPanes(Row, Col);
  ++Row;
  ++Col;
}

void TGxXLSFile::SplitWindow(int32_t xOffset, int32_t yOffset) {
  // These are offsets and not cell numbers, so they pass without the shift by one that FreezePanes
  // makes.
  TSheetWindowOptions(ActiveAnySheet()).SplitWindow(xOffset, yOffset);
}

void TGxXLSFile::GetSplitWindow(int32_t& xOffset, int32_t& yOffset) {
  // Zeroed first, so the caller's old values do not remain if no split is reported.
  xOffset = yOffset = 0;
  TSheetWindowOptions(ActiveAnySheet()).GetSplitWindow(xOffset, yOffset);
}

bool TGxXLSFile::GetPrintGridLines() { return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintGridLines, true); }
void TGxXLSFile::SetPrintGridLines(bool Value) { Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintGridLines, Value); }
bool TGxXLSFile::GetPrintHCentered() { return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintHCentered, false); }
void TGxXLSFile::SetPrintHCentered(bool Value) { Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintHCentered, Value); }
bool TGxXLSFile::GetPrintVCentered() { return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintVCentered, false); }
void TGxXLSFile::SetPrintVCentered(bool Value) { Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintVCentered, Value); }
uint16_t TGxXLSFile::GetPrintNumberOfHorizontalPages() {
  // Get needs its default to have the getter's type, which is int32_t here; the result is then cut
  // to the 16 bits of this interface.
  return static_cast<uint16_t>(Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintNumberOfHorizontalPages, 1));
}
void TGxXLSFile::SetPrintNumberOfHorizontalPages(uint16_t Value) {
  // Widened to int32_t for the setter; every uint16_t value fits, so nothing is lost.
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintNumberOfHorizontalPages, int32_t{Value});
}
uint16_t TGxXLSFile::GetPrintNumberOfVerticalPages() {
  return static_cast<uint16_t>(Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintNumberOfVerticalPages, 1));
}
void TGxXLSFile::SetPrintNumberOfVerticalPages(uint16_t Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintNumberOfVerticalPages, int32_t{Value});
}
int32_t TGxXLSFile::GetPrintScale() {
  // Without a worksheet the scale is reported as 100, the unscaled size in percent.
  return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintScale, DefaultPrintScale);
}
void TGxXLSFile::SetPrintScale(int32_t Value) { Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintScale, Value); }
bool TGxXLSFile::GetPrintToFit() { return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintToFit, false); }
void TGxXLSFile::SetPrintToFit(bool Value) { Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintToFit, Value); }
uint8_t TGxXLSFile::GetPrintOptions() {
  // The options are read as int32_t and only their low 8 bits are returned.
  return static_cast<uint8_t>(Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintOptions, 0));
}
void TGxXLSFile::SetPrintOptions(uint8_t Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintOptions, int32_t{Value});
}
int32_t TGxXLSFile::GetPrintCopies() { return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintCopies, 1); }
void TGxXLSFile::SetPrintCopies(int32_t Value) { Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintCopies, Value); }
// Without a worksheet the paper size is 0, while the number of copies above is 1.
int32_t TGxXLSFile::GetPrintPaperSize() { return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintPaperSize, 0); }
void TGxXLSFile::SetPrintPaperSize(int32_t Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintPaperSize, Value);
}
int32_t TGxXLSFile::GetPrintXResolution() {
  return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintXResolution, DefaultPrintResolution);
}
void TGxXLSFile::SetPrintXResolution(int32_t Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintXResolution, Value);
}
int32_t TGxXLSFile::GetPrintYResolution() {
  return Get(ActiveWorkSheet(), &TSheetPrintOptions::PrintYResolution, DefaultPrintResolution);
}
void TGxXLSFile::SetPrintYResolution(int32_t Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrintYResolution, Value);
}

void TGxXLSFile::GetPrinterDriverSettings(TPrinterDriverSettings& PrinterData) {
  // Only Data is emptied here, so without a worksheet the caller gets no settings bytes but any
  // other member keeps its value.
  PrinterData.Data.clear();
  // On a worksheet the whole structure is replaced by the stored one.
  if (TWorkSheet* sheet = ActiveWorkSheet()) PrinterData = TSheetPrintOptions(*sheet).PrinterDriverSettings();
}

void TGxXLSFile::SetPrinterDriverSettings(const TPrinterDriverSettings& Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetPrinterDriverSettings, Value);
}

bool TGxXLSFile::GetOutlineSummaryRowsBelowDetail() {
  // Summary rows below and summary columns to the right are reported as true for a sheet of
  // another kind; automatic styles are reported as false.
  return Get(ActiveWorkSheet(), &TSheetPrintOptions::OutlineSummaryRowsBelowDetail, true);
}
void TGxXLSFile::SetOutlineSummaryRowsBelowDetail(bool Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetOutlineSummaryRowsBelowDetail, Value);
}
bool TGxXLSFile::GetOutlineSummaryColsRightOfDetail() {
  return Get(ActiveWorkSheet(), &TSheetPrintOptions::OutlineSummaryColsRightOfDetail, true);
}
void TGxXLSFile::SetOutlineSummaryColsRightOfDetail(bool Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetOutlineSummaryColsRightOfDetail, Value);
}
bool TGxXLSFile::GetOutlineAutomaticStyles() {
  return Get(ActiveWorkSheet(), &TSheetPrintOptions::OutlineAutomaticStyles, false);
}
void TGxXLSFile::SetOutlineAutomaticStyles(bool Value) {
  Set(ActiveWorkSheet(), &TSheetPrintOptions::SetOutlineAutomaticStyles, Value);
}

int32_t TGxXLSFile::GetRowOutlineLevel(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Level 0, given without a worksheet, is also the level of a row outside any group.
  return sheet == nullptr ? 0 : TSheetOutline(*sheet).GetRowOutlineLevel(aRow - 1);
}

void TGxXLSFile::SetRowOutlineLevel(int32_t FirstRow, int32_t LastRow, int32_t Level) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  // One outline object serves the whole range of rows.
  TSheetOutline outline(*sheet);
  // Both ends are included: rows 2 to 4 set the sheet's rows 1, 2 and 3. If FirstRow is greater
  // than LastRow, nothing is changed.
  for (int32_t row = FirstRow; row <= LastRow; ++row) outline.SetRowOutlineLevel(row - 1, Level);
}

int32_t TGxXLSFile::GetColOutlineLevel(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : TSheetOutline(*sheet).GetColOutlineLevel(aCol - 1);
}

void TGxXLSFile::SetColOutlineLevel(int32_t FirstCol, int32_t LastCol, int32_t Level) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  TSheetOutline outline(*sheet);
  // Columns work like rows above: both ends are included and each loses 1 on the way to the sheet.
  for (int32_t col = FirstCol; col <= LastCol; ++col) outline.SetColOutlineLevel(col - 1, Level);
}

void TGxXLSFile::InsertHPageBreak(int32_t aRow) { Set(ActiveWorkSheet(), &TSheetPageBreaks::InsertHPageBreak, aRow); }
void TGxXLSFile::DeleteHPageBreak(int32_t aRow) { Set(ActiveWorkSheet(), &TSheetPageBreaks::DeleteHPageBreak, aRow); }
void TGxXLSFile::InsertVPageBreak(int32_t aCol) { Set(ActiveWorkSheet(), &TSheetPageBreaks::InsertVPageBreak, aCol); }
void TGxXLSFile::DeleteVPageBreak(int32_t aCol) { Set(ActiveWorkSheet(), &TSheetPageBreaks::DeleteVPageBreak, aCol); }

bool TGxXLSFile::HasHPageBreak(int32_t Row) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Takes the number in the same form as InsertHPageBreak, so a break inserted with 5 is asked for
  // with 5. A sheet of another kind has none.
  return sheet != nullptr && TSheetPageBreaks(*sheet).HasHPageBreak(Row);
}

bool TGxXLSFile::HasVPageBreak(int32_t Col) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet != nullptr && TSheetPageBreaks(*sheet).HasVPageBreak(Col);
}

void TGxXLSFile::AutofitRow(int32_t row1, int32_t row2, bool AutofitNotAutofittingRows, bool keepHeightAutomatic,
                            long double adjustment) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  // Both row numbers become 0-based and the last row is included. The adjustment is narrowed from
  // long double to the double the measuring code takes.
  RecalcRowHeights(*sheet, Model().Globals(), row1 - 1, row2 - 1, AutofitNotAutofittingRows, keepHeightAutomatic,
                   static_cast<double>(adjustment));
  // Has to follow the recalculation, so that the sheet's objects are placed by the new row heights
  // and not the old ones.
  sheet->RestoreObjectCoords();
}

void TGxXLSFile::AutofitCol(int32_t Col1, int32_t Col2, bool IgnoreStrings, long double Adjustment) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  // Col1 and Col2 are both included, as with the rows, and the objects are again restored only
  // once the widths are final.
  RecalcColWidths(*sheet, Model().Globals(), Col1 - 1, Col2 - 1, IgnoreStrings, static_cast<double>(Adjustment));
  sheet->RestoreObjectCoords();
}

void TGxXLSFile::AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, bool KeepSizesAutomatic,
                                       long double Adjustment) {
  TGxWorkbook& model = Model();
  // Sheets are numbered from 0 in the model. The loop goes to each one directly, so the active
  // sheet is neither used nor changed.
  for (int32_t i = 0; i < model.SheetCount(); ++i) {
    // GetWorkSheet is meant for worksheets, so sheets of other kinds have to be skipped before it
    // is called.
    if (!model.IsWorksheet(i)) continue;
    TWorkSheet& sheet = model.GetWorkSheet(i);
    // Covers each row in the sheet's row list. With an empty list the range is 0 to -1, which
    // holds no row.
    RecalcRowHeights(sheet, model.Globals(), 0, sheet.Cells().RowList().Count() - 1, AutofitNotAutofittingRows,
                     KeepSizesAutomatic, static_cast<double>(Adjustment));
    sheet.RestoreObjectCoords();
  }
}

// The switches from here to the external link values live in the workbook's globals, so they hold
// for all sheets and work whatever kind of sheet is active.
bool TGxXLSFile::GetOptions1904Dates() { return Model().Globals().Is1904(); }
void TGxXLSFile::SetOptions1904Dates(bool Value) { Model().Globals().SetIs1904(Value); }
bool TGxXLSFile::GetOptionsPrecisionAsDisplayed() { return Model().Globals().PrecisionAsDisplayed(); }
void TGxXLSFile::SetOptionsPrecisionAsDisplayed(bool Value) { Model().Globals().SetPrecisionAsDisplayed(Value); }
bool TGxXLSFile::GetOptionsSaveExternalLinkValues() { return Model().Globals().SaveExternalLinkValues(); }
void TGxXLSFile::SetOptionsSaveExternalLinkValues(bool Value) { Model().Globals().SetSaveExternalLinkValues(Value); }

// The R1C1 setting is kept by each worksheet, not by the globals. The first worksheet answers for
// the workbook.
bool TGxXLSFile::GetOptionsR1C1() {
  TGxWorkbook& model = Model();
  for (int32_t i = 0; i < model.SheetCount(); ++i)
    if (model.IsWorksheet(i)) return TSheetWindowOptions(model.GetWorkSheet(i)).IsR1C1();
  // A workbook without any worksheet reports false.
  return false;
}

// Writes the setting to every worksheet, so that the first one, which GetOptionsR1C1 asks, agrees
// with the rest.
void TGxXLSFile::SetOptionsR1C1(bool Value) {
  TGxWorkbook& model = Model();
  for (int32_t i = 0; i < model.SheetCount(); ++i)
    if (model.IsWorksheet(i)) TSheetWindowOptions(model.GetWorkSheet(i)).SetIsR1C1(Value);
}

}  // namespace qm::gridxls
