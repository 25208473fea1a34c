// TGvGridExcelIO::XLSExport: a grid written into one sheet of a new or
// existing workbook, with its cell formats, sizes, merged blocks, outline
// levels and print settings.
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
#include "gridxls/grid_excel_messages.h"
#include "gridxls/grid_export_texts.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/format.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/services/editor_launch.h"
#include "gridxls/text_routines.h"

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
  TGxXLSFile& File;
  TGridBridgeSheet& Sheet;
  TGridColourChooser Colours;
  TRowBorderArray Memory;
  int32_t RowCount = 0;
};

TGvStringGrid& TGvGridExcelIO::Grid() {
  if (FWorkbook != nullptr && FWorkbook->SheetCount() > 0) return FWorkbook->GetGrid();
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
    TGxXLSFile& file = connected.File;
    if (FWorkbook != nullptr && SheetName.empty() && SheetPos == -1) {
      ExportAllSheets(file);
    } else {
      PrepareTargetSheet(file, FileName, SheetName, SheetPos, InsertInSheet, exportIntoExisting);
      FWorkSheetNum = 1;
      FWorkSheet = 1;
      ExportSheet(file);
    }
    if (!SheetName.empty()) TGridBridgeSheet(file).SetActiveSheetName(SheetName);
    file.SelectSheet(SelectSheet);
    file.Save(true, FileName);
  }
  if (Options.ExportShowInExcel) platform::OpenWithDesktop(path.string());
  return true;
}

void TGvGridExcelIO::ExportAllSheets(TGxXLSFile& File) {
  FWorkSheetNum = FWorkbook->SheetCount();
  File.NewFile(FWorkSheetNum);
  TGridBridgeSheet sheet(File);
  // Names no grid tab can clash with while the sheets are renamed one by one.
  for (int32_t i = 1; i <= FWorkSheetNum; ++i) {
    File.SetActiveSheet(i);
    const std::u16string n = platform::IntToDecStr(i);
    sheet.SetActiveSheetName(u"_xx_@" + n + u"__" + n);
  }
  const int32_t active = FWorkbook->ActiveSheet();
  try {
    for (FWorkSheet = 1; FWorkSheet <= FWorkSheetNum; ++FWorkSheet) {
      File.SetActiveSheet(FWorkSheet);
      FWorkbook->SetActiveSheet(FWorkSheet - 1);
      ExportSheet(File);
      sheet.SetActiveSheetName(FWorkbook->SheetName(FWorkSheet - 1));
    }
  } catch (...) {
    FWorkbook->SetActiveSheet(active);
    throw;
  }
  FWorkbook->SetActiveSheet(active);
}

void TGvGridExcelIO::PrepareTargetSheet(TGxXLSFile& File, const std::u16string& FileName,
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
    switch (InsertInSheet) {
      case TInsertInSheet::InsertInSheet_Clear: TGridBridgeSheet(File).ClearSheet(); break;
      case TInsertInSheet::InsertInSheet_OverwriteCells: break;
      default: RaiseXls(msg::InsertIntoSheetUnsupported, {File.GetActiveSheetName(), FileName});
    }
    return;
  }
  const int32_t pos = SheetPos > 0 && SheetPos <= File.SheetCount() ? SheetPos : File.SheetCount() + 1;
  File.InsertAndCopySheets(-1, pos, 1);
  File.SetActiveSheet(pos);
}

void TGvGridExcelIO::ExportPrintOptions(TGridBridgeSheet& Sheet) {
  TGvPrintSettings& print = Grid().PrintSettings();
  Sheet.SetPrintScale(100);
  int32_t options = Sheet.PrintOptions() & ~kPrintOptionNoOrientation;
  options = print.Portrait ? options | kPrintOptionPortrait : options & ~kPrintOptionPortrait;
  Sheet.SetPrintOptions(options);
  const TPageHeaderFooter texts = PageHeaderAndFooter(print);
  Sheet.SetPageHeader(texts.Header);
  Sheet.SetPageFooter(texts.Footer);
}

void TGvGridExcelIO::ExportCellSizes(TGridBridgeSheet& Sheet, int32_t mX, int32_t mY) {
  TGvStringGrid& grid = Grid();
  int32_t x = FXlsStartRow;
  int32_t k = 0;
  const int32_t rows = grid.GetRowCountEx() + grid.NumHiddenRows();
  for (int32_t r = FGridStartRow; r < rows && x <= kLastSheetRow; ++r) {
    if (grid.IsHiddenRow(r)) {
      ++k;
      continue;
    }
    Sheet.SetRowHeight(x++, SheetSize((grid.GetRowHeights(r - k) - mY) * 15.0));
  }
  x = FXlsStartCol;
  for (int32_t c = FGridStartCol; c < grid.GetColCountEx() && x <= kLastSheetCol; ++c) {
    if (grid.IsHiddenColumn(c)) {
      if (!Options.ExportHiddenColumns) continue;
      Sheet.SetColumnHidden(x, true);
    }
    Sheet.SetColumnWidth(x++, SheetSize((grid.GetAllColWidths(c) - mX) * 256.0 / 7));
  }
}

void TGvGridExcelIO::ExportSheet(TGxXLSFile& File) {
  TGvStringGrid& grid = Grid();
  TGridBridgeSheet sheet(File);
  const int32_t mX = Options.ExportCellMargins ? 0 : grid.XMargin();
  const int32_t mY = Options.ExportCellMargins ? 0 : grid.YMargin();
  if (Options.ExportPrintOptions) ExportPrintOptions(sheet);
  sheet.SetOutlineSummaryRowsBelowDetail(Options.ExportSummaryRowsBelowDetail);
  sheet.SetOutlineSummaryColsRightOfDetail(Options.ExportSummaryRowsBelowDetail);
  sheet.SetShowGridLines(Options.ExportShowGridLines);
  TSheetExport run{File, sheet,
                   TGridColourChooser(File.GetTWorkbook().Globals(), Options.UseExcelStandardColorPalette
                                                                          ? BooleanArray{}
                                                                          : sheet.GetUsedPaletteColors()),
                   {}, grid.GetRowCountEx()};

  grid.ExportNotification(0, -1);
  const int32_t hidden = grid.NumHiddenColumns();
  const int32_t colLimit = grid.GetColCountEx() + (Options.ExportHiddenColumns ? hidden : 0);
  {
    const TRaisedColumns raised(grid, hidden);
    if (Options.ExportCellSizes) ExportCellSizes(sheet, mX, mY);
    run.Memory.assign(static_cast<std::size_t>(grid.GetColCountEx() + 2), {});
    for (int32_t r = FGridStartRow; r < run.RowCount; ++r) {
      const int32_t xr = r + FXlsStartRow - FGridStartRow;
      if (xr > kLastSheetRow) break;
      grid.ExportNotification(1, r);
      for (int32_t c = FGridStartCol; c < colLimit; ++c) {
        const int32_t xc = c + FXlsStartCol - FGridStartCol;
        if (xc > kLastSheetCol) break;
        ExportCell(run, Options.ExportHiddenColumns ? c : grid.RealColIndex(c), r, xr, xc);
      }
      const int32_t level = grid.GetNodeLevel(r);
      if (Options.ExportCellProperties && level >= 0 && level <= kDeepestOutlineLevel)
        sheet.SetRowOutlineLevel(xr + 1, std::min(xr + grid.GetNodeSpan(r) - 1, kLastSheetRow), level);
    }
  }
  grid.ExportNotification(2, -1);
}

void TGvGridExcelIO::ExportCell(TSheetExport& Run, int32_t w, int32_t r, int32_t xr, int32_t xc) {
  TGvStringGrid& grid = Grid();
  const std::optional<TCellProperties> P = grid.GetGridObject(w, r);
  if (P && !P->IsBaseCell) return;
  const bool spans = P && (P->SpanX > 0 || P->SpanY > 0);
  if (spans)
    Run.Sheet.MergeCells(xr, xc, std::min(xr + P->SpanY, kLastSheetRow), std::min(xc + P->SpanX, kLastSheetCol));

  TGxFormat F = Run.Sheet.EffectiveFormat(xr, xc);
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

  // Formulas are written as the text they are typed as: the workbook file
  // writes no formula records yet.
  const std::u16string& written = Options.ExportFormulas && BeginsWithEquals(formula) ? formula : T;
  if (asString) {
    Run.File.SetCellValue(xr, xc, written);
    if (Options.ExportCellProperties) Run.File.SetCellFormat(xr, xc, Run.File.AddFormat(F));
  } else {
    std::u16string dateFormat = DateFormat;
    std::u16string timeFormat = TimeFormat;
    if (OnDateTimeFormat) OnDateTimeFormat(grid, w, r, xc, xr, T, dateFormat, timeFormat);
    if (Options.ExportFormulas && BeginsWithEquals(formula)) {
      Run.File.SetCellValue(xr, xc, formula);
      if (Options.ExportCellProperties) Run.File.SetCellFormat(xr, xc, Run.File.AddFormat(F));
    } else {
      if (!Options.ExportCellProperties) F = Run.Sheet.EffectiveFormat(xr, xc);
      Run.File.SetCellString(xr, xc, T, F, dateFormat, timeFormat);
    }
  }
  if (spans) SpreadOverBlock(Run, *P, xr, xc);
  if (OnProgress) OnProgress(FWorkSheet, FWorkSheetNum, r - FGridStartRow, Run.RowCount - 1 - FGridStartRow);
}

void TGvGridExcelIO::SpreadOverBlock(TSheetExport& Run, const TCellProperties& P, int32_t xr, int32_t xc) {
  const int32_t X = Run.File.AddFormat(Run.Sheet.EffectiveFormat(xr, xc));
  for (int32_t i = std::min(P.SpanY, kLastSheetRow - xr); i >= 0; --i)
    for (int32_t j = std::min(P.SpanX, kLastSheetCol - xc); j >= 0; --j) Run.File.SetCellFormat(xr + i, xc + j, X);
}

}  // namespace qm::gridxls
