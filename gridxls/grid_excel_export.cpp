// TGvGridExcelIO::XLSExport: a grid written into one sheet of a new or
// existing workbook (cleared, written over, or given room in new rows or
// columns), with its cell formats, formulas, sizes, merged blocks,
// pictures, comments, outline levels and print settings, through the
// spreadsheet-file interface.
//
// A target that exists is replaced only by a complete new file: with
// omAlways (or omWarn answered Yes) the export starts from a new workbook
// and the save writes it beside the old file before renaming it over, so a
// failed export never loses the file that was there.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "gridxls/grid_bridge_sheet.h"
#include "gridxls/grid_excel_io.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/grid_excel_messages.h"
#include "gridxls/grid_export_texts.h"
#include "gridxls/text_routines.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/format.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/services/editor_launch.h"

namespace qm::gridxls {

namespace {

constexpr int32_t kLastSheetRow = 65536;
constexpr int32_t kLastSheetCol = 256;

// Round half to even, as the workbook's sizes are rounded; 0 below 1.
int32_t SheetSize(double value) {
  const double rounded = std::nearbyint(value);
  return rounded < 1 ? 0 : static_cast<int32_t>(rounded);
}

bool BeginsWithEquals(const std::u16string& s) { return !s.empty() && s[0] == u'='; }

// The built-in name of the rows and columns printed on every page.
constexpr char16_t kPrintTitlesName[] = {7, 0};

// "$A$1:$IV$2": whole rows First to Last, 1-based.
std::u16string WholeRows(int32_t First, int32_t Last) {
  return u"$A$" + platform::IntToDecStr(First) + u":$" + ColumnLetters(kLastSheetCol) + u"$" +
         platform::IntToDecStr(Last);
}

// "$A$1:$B$65536": whole columns First to Last, 1-based.
std::u16string WholeColumns(int32_t First, int32_t Last) {
  return u"$" + ColumnLetters(First) + u"$1:$" + ColumnLetters(Last) + u"$" + platform::IntToDecStr(kLastSheetRow);
}

// Raises the grid's column count by its hidden columns for the life of the
// guard, so that real column indexes are valid while a sheet is exported.
class TRaisedColumns {
 public:
  TRaisedColumns(TGvStringGrid& Grid, int32_t Hidden) : FGrid(Grid), FHidden(Hidden) {
    FGrid.SetColCountEx(FGrid.GetColCountEx() + FHidden);
  }
  ~TRaisedColumns() { FGrid.SetColCountEx(FGrid.GetColCountEx() - FHidden); }
  TRaisedColumns(const TRaisedColumns&) = delete;
  TRaisedColumns& operator=(const TRaisedColumns&) = delete;

 private:
  TGvStringGrid& FGrid;
  int32_t FHidden;
};

}  // namespace

struct TGvGridExcelIO::TSheetExport {
  TExcelFile& File;
  TGridColourChooser Colours;
  TRowBorderArray Memory;
  int32_t RowCount = 0;
};

TGvStringGrid& TGvGridExcelIO::Grid() {
  if (FWorkbook != nullptr && FWorkbook->GetSheets().Count() > 0) return FWorkbook->GetGrid();
  if (FGrid == nullptr) RaiseXls(msg::NoGridAssigned);
  return *FGrid;
}

bool TGvGridExcelIO::ConfirmOverwrite(const std::u16string& FileName) const {
  std::u16string question = platform::Format(Options.ExportOverwriteMessage, {FileName});
  for (char16_t& c : question)
    if (c == u'\r') c = u'\n';
  platform::TMessageRequest request;
  request.caption = u"Confirm";
  request.text = question;
  request.kind = platform::TMessageKind::Confirmation;
  request.buttons = platform::TMessageButtons::YesNo;
  request.default_answer = platform::mrNo;
  return platform::AskUser(request) == platform::mrYes;
}

bool TGvGridExcelIO::XLSExport(const std::u16string& FileName, const std::u16string& SheetName, int32_t SheetPos,
                               int32_t SelectSheet, TInsertInSheet InsertInSheet) {
  Grid();
  const std::filesystem::path path(platform::Utf16ToUtf8(FileName));
  std::error_code ec;
  bool exportIntoExisting = std::filesystem::exists(path, ec);
  if (exportIntoExisting && Options.ExportOverwrite != TOverwriteMode::omNever) {
    if (Options.ExportOverwrite == TOverwriteMode::omWarn && !ConfirmOverwrite(FileName)) return false;
    exportIntoExisting = false;
  }
  {
    TConnectedXLSFile connected;
    TExcelFile& file = connected.File();
    if (FWorkbook != nullptr && SheetName.empty() && SheetPos == -1) {
      ExportAllSheets(file);
    } else {
      PrepareTargetSheet(file, FileName, SheetName, SheetPos, InsertInSheet, exportIntoExisting);
      FWorkSheetNum = 1;
      FWorkSheet = 1;
      ExportSheet(file);
    }
    if (!SheetName.empty()) file.SetActiveSheetName(SheetName);
    file.SelectSheet(SelectSheet);
    file.Save(true, FileName);
  }
  if (Options.ExportShowInExcel) platform::OpenWithDesktop(path.string(), platform::NothingOpenedMessage(path.string()));
  return true;
}

void TGvGridExcelIO::ExportAllSheets(TExcelFile& File) {
  FWorkSheetNum = FWorkbook->GetSheets().Count();
  File.NewFile(FWorkSheetNum);
  // Names no grid tab can clash with while the sheets are renamed one by one.
  for (int32_t i = 1; i <= FWorkSheetNum; ++i) {
    File.SetActiveSheet(i);
    const std::u16string n = platform::IntToDecStr(i);
    File.SetActiveSheetName(u"_xx_@" + n + u"__" + n);
  }
  const int32_t active = FWorkbook->ActiveSheet();
  try {
    for (FWorkSheet = 1; FWorkSheet <= FWorkSheetNum; ++FWorkSheet) {
      File.SetActiveSheet(FWorkSheet);
      FWorkbook->SetActiveSheet(FWorkSheet - 1);
      ExportSheet(File);
      File.SetActiveSheetName(FWorkbook->GetSheets().GetItem(FWorkSheet - 1).Name());
    }
  } catch (...) {
    FWorkbook->SetActiveSheet(active);
    throw;
  }
  FWorkbook->SetActiveSheet(active);
}

void TGvGridExcelIO::PrepareTargetSheet(TExcelFile& File, const std::u16string& FileName,
                                        const std::u16string& SheetName, int32_t SheetPos,
                                        TInsertInSheet InsertInSheet, bool Exists) {
  if (!Exists) {
    File.NewFile(1);
    return;
  }
  File.OpenFile(FileName);
  const std::u16string wanted = WideUpper(SheetName);
  for (int32_t i = 1; i <= File.SheetCount(); ++i) {
    File.SetActiveSheet(i);
    if (WideUpper(File.GetActiveSheetName()) != wanted) continue;
    InsertRoomForGrid(File, InsertInSheet);
    return;
  }
  const int32_t pos = SheetPos > 0 && SheetPos <= File.SheetCount() ? SheetPos : File.SheetCount() + 1;
  File.InsertAndCopySheets(-1, pos, 1);
  File.SetActiveSheet(pos);
}

void TGvGridExcelIO::InsertRoomForGrid(TExcelFile& File, TInsertInSheet InsertInSheet) {
  // Inserting two fewer, one further on, leaves the first and last rows
  // (or columns) to be written over, so that ranges spanning them grow.
  int32_t e = 0;
  switch (InsertInSheet) {
    case TInsertInSheet::InsertInSheet_Clear: File.ClearSheet(); return;
    case TInsertInSheet::InsertInSheet_OverwriteCells: return;
    case TInsertInSheet::InsertInSheet_InsertRowsExceptFirstAndSecond: e = 1; [[fallthrough]];
    case TInsertInSheet::InsertInSheet_InsertRows: {
      const int32_t n = Grid().GetRowCountEx() - FGridStartRow - 2 * e;
      if (n > 0) File.InsertAndCopyRows(kLastSheetRow, kLastSheetRow, FXlsStartRow + e, n, true);
      return;
    }
    case TInsertInSheet::InsertInSheet_InsertColsExceptFirstAndSecond: e = 1; [[fallthrough]];
    case TInsertInSheet::InsertInSheet_InsertCols: {
      TGvStringGrid& grid = Grid();
      const int32_t cols = grid.GetColCountEx() + (Options.ExportHiddenColumns ? grid.NumHiddenColumns() : 0);
      const int32_t n = cols - FGridStartCol - 2 * e;
      if (n > 0) File.InsertAndCopyCols(kLastSheetCol, kLastSheetCol, FXlsStartCol + e, n, true);
      return;
    }
  }
}

void TGvGridExcelIO::ExportPrintOptions(TExcelFile& File) {
  TGvPrintSettings& print = Grid().PrintSettings();
  File.SetPrintScale(100);
  uint8_t options = File.GetPrintOptions() & ~kPrintOptionNoOrientation;
  options = print.Portrait ? options | kPrintOptionPortrait : options & ~kPrintOptionPortrait;
  File.SetPrintOptions(options);
  const TPageHeaderFooter texts = PageHeaderAndFooter(print);
  File.SetPageHeader(texts.Header);
  File.SetPageFooter(texts.Footer);
  ExportPrintTitles(File);
}

void TGvGridExcelIO::ExportPrintTitles(TExcelFile& File) {
  TGvStringGrid& grid = Grid();
  const TGvPrintSettings& print = grid.PrintSettings();
  // The titles are the sheet rows and columns the fixed ones were written
  // to; fixed rows or columns that are not exported repeat nothing.
  const int32_t lastRow = std::min(grid.GetFixedRowsEx() - 1 + FXlsStartRow - FGridStartRow, kLastSheetRow);
  const int32_t lastCol = std::min(grid.GetFixedColsEx() - 1 + FXlsStartCol - FGridStartCol, kLastSheetCol);
  std::u16string formula;
  if (print.RepeatFixedRows && lastRow >= FXlsStartRow) formula = u"=" + WholeRows(FXlsStartRow, lastRow);
  if (print.RepeatFixedCols && lastCol >= FXlsStartCol)
    formula += (formula.empty() ? u"=" : u", ") + WholeColumns(FXlsStartCol, lastCol);
  if (formula.empty()) return;
  TXlsNamedRange titles{kPrintTitlesName, formula, 0, File.GetActiveSheet()};
  File.AddRange(titles);
}

void TGvGridExcelIO::ExportCellSizes(TExcelFile& File, int32_t mX, int32_t mY) {
  TGvStringGrid& grid = Grid();
  int32_t x = FXlsStartRow;
  int32_t k = 0;
  const int32_t rows = grid.GetRowCountEx() + grid.NumHiddenRows();
  for (int32_t r = FGridStartRow; r < rows && x <= kLastSheetRow; ++r) {
    if (grid.IsHiddenRow(r)) {
      ++k;
      continue;
    }
    File.SetRowHeight(x++, SheetSize((grid.GetRowHeights(r - k) - mY) * 15.0));
  }
  x = FXlsStartCol;
  for (int32_t c = FGridStartCol; c < grid.GetColCountEx() && x <= kLastSheetCol; ++c) {
    if (grid.IsHiddenColumn(c)) {
      if (!Options.ExportHiddenColumns) continue;
      File.SetColumnHidden(x, true);
    }
    File.SetColumnWidth(x++, SheetSize((grid.GetAllColWidths(c) - mX) * 256.0 / 7));
  }
}

void TGvGridExcelIO::ExportSheet(TExcelFile& File) {
  TGvStringGrid& grid = Grid();
  const int32_t mX = Options.ExportCellMargins ? 0 : grid.XMargin();
  const int32_t mY = Options.ExportCellMargins ? 0 : grid.YMargin();
  if (Options.ExportPrintOptions) ExportPrintOptions(File);
  File.SetOutlineSummaryRowsBelowDetail(Options.ExportSummaryRowsBelowDetail);
  File.SetOutlineSummaryColsRightOfDetail(Options.ExportSummaryRowsBelowDetail);
  File.SetShowGridLines(Options.ExportShowGridLines);
  TSheetExport run{
      File,
      TGridColourChooser(File, Options.UseExcelStandardColorPalette ? BooleanArray{} : File.GetUsedPaletteColors()),
      {},
      grid.GetRowCountEx()};

  grid.ExportNotification(0, -1);
  const int32_t hidden = grid.NumHiddenColumns();
  const int32_t colLimit = grid.GetColCountEx() + (Options.ExportHiddenColumns ? hidden : 0);
  {
    const TRaisedColumns raised(grid, hidden);
    if (Options.ExportCellSizes) ExportCellSizes(File, mX, mY);
    run.Memory.assign(static_cast<std::size_t>(grid.GetColCountEx() + 2), {});
    for (int32_t r = FGridStartRow; r < run.RowCount; ++r) {
      const int32_t xr = r + FXlsStartRow - FGridStartRow;
      if (xr > kLastSheetRow) break;
      grid.ExportNotification(1, r);
      for (int32_t c = FGridStartCol; c < colLimit; ++c) {
        const int32_t xc = c + FXlsStartCol - FGridStartCol;
        if (xc > kLastSheetCol) break;
        ExportCell(run, c, Options.ExportHiddenColumns ? c : grid.RealColIndex(c), r, xr, xc);
      }
      const int32_t level = grid.GetNodeLevel(r);
      if (Options.ExportCellProperties && level >= 0 && level <= kDeepestOutlineLevel)
        File.SetRowOutlineLevel(xr + 1, std::min(xr + grid.GetNodeSpan(r) - 1, kLastSheetRow), level);
    }
  }
  grid.ExportNotification(2, -1);
}

void TGvGridExcelIO::ExportCell(TSheetExport& Run, int32_t c, int32_t w, int32_t r, int32_t xr, int32_t xc) {
  TGvStringGrid& grid = Grid();
  TExcelFile& file = Run.File;
  const std::optional<TCellProperties> P = grid.GetGridObject(w, r);
  if (P && !P->IsBaseCell) return;
  const bool spans = P && (P->SpanX > 0 || P->SpanY > 0);
  if (spans)
    file.MergeCells(xr, xc, std::min(xr + P->SpanY, kLastSheetRow), std::min(xc + P->SpanX, kLastSheetCol));

  TGxFormat F = EffectiveFormat(file, xr, xc);
  if (Options.ExportCellProperties)
    ApplyGridAppearance(grid, {w, r, P ? P->SpanX : 0}, Options.ExportHardBorders, F, Run.Colours, Run.Memory);
  if (Options.ExportReadonlyCellsAsLocked) F.Locked = grid.GetReadOnly(w, r);

  std::u16string T = CleanCellText(UseUnicode ? grid.GetWideCells(w, r) : grid.SaveCell(w, r), Options.ExportRawRTF,
                                   grid);
  std::u16string formula = T;
  if (OnGetCellFormula) OnGetCellFormula(grid, w, r, T, formula);
  if (!Options.ExportHTMLTags) T = BreakTagsToLineBreaks(T);
  if (T.find(u'\n') != std::u16string::npos || (grid.GetWordWrapEx() && Options.ExportWordWrapped)) F.WrapText = true;
  if (!Options.ExportHTMLTags && T.find(u"</") != std::u16string::npos) T = HTMLToPlainText(T);
  if (OnCellFormat) OnCellFormat(grid, w, r, xc, xr, T, F);
  bool asString = !Options.ExportCellFormats;
  if (OnExportColumnFormat) OnExportColumnFormat(grid, w, r, xc, xr, T, asString);

  // A formula cell first gets the text the grid shows, as any cell would,
  // so that it keeps that value as the formula's result and a formula
  // that cannot be written still leaves the text in the sheet.
  const bool isFormula = Options.ExportFormulas && BeginsWithEquals(formula);
  if (asString) {
    file.SetCellValue(xr, xc, T);
    if (isFormula) WriteFormula(file, xr, xc, formula, T);
    if (Options.ExportCellProperties) file.SetCellFormat(xr, xc, file.AddFormat(F));
  } else {
    std::u16string dateFormat = DateFormat;
    std::u16string timeFormat = TimeFormat;
    if (OnDateTimeFormat) OnDateTimeFormat(grid, w, r, xc, xr, T, dateFormat, timeFormat);
    if (!Options.ExportCellProperties) F = EffectiveFormat(file, xr, xc);
    file.SetCellString(xr, xc, T, F, dateFormat, timeFormat);
    if (isFormula) WriteFormula(file, xr, xc, formula, T);
  }
  if (spans) SpreadOverBlock(Run, *P, xr, xc);
  if (Options.ExportImages) ExportCellPicture(file, c, w, r, xr, xc);
  if (std::u16string comment; grid.IsComment(w, r, comment)) ExportCellComment(file, xr, xc, comment);
  if (OnProgress) OnProgress(FWorkSheet, FWorkSheetNum, r - FGridStartRow, Run.RowCount - 1 - FGridStartRow);
}

void TGvGridExcelIO::WriteFormula(TExcelFile& File, int32_t xr, int32_t xc, const std::u16string& Formula,
                                  const std::u16string& Shown) {
  // A grid that shows the formula itself shows no result of it: an empty
  // text, not a 0 that nothing computed, until the formula is recalculated.
  const TXlsVariant result = Shown == Formula ? TXlsVariant{std::u16string()} : File.GetCellValue(xr, xc);
  try {
    File.SetCellFormulaX(xr, xc, Formula, result);
  } catch (const Exception&) {
    // Text that only looks like a formula (a word typed with a leading
    // "=") stays the text it is.
  }
}

void TGvGridExcelIO::SpreadOverBlock(TSheetExport& Run, const TCellProperties& P, int32_t xr, int32_t xc) {
  const int32_t X = Run.File.AddFormat(EffectiveFormat(Run.File, xr, xc));
  for (int32_t i = std::min(P.SpanY, kLastSheetRow - xr); i >= 0; --i)
    for (int32_t j = std::min(P.SpanX, kLastSheetCol - xc); j >= 0; --j) Run.File.SetCellFormat(xr + i, xc + j, X);
}

}  // namespace qm::gridxls
