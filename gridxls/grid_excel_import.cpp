// TGvGridExcelIO::XLSImport and LoadSheetNames: one sheet of a workbook
// read into a grid, with texts as the sheet shows them (or typed values,
// or the formulas themselves), fonts, colours, fills, rotation, alignment,
// merged blocks, sizes, pictures, comments and row outline nodes, through
// the spreadsheet-file interface.
#include <algorithm>
#include <cmath>

#include "gridxls/grid_bridge_sheet.h"
#include "gridxls/grid_excel_io.h"
#include "gridxls/grid_excel_messages.h"
#include "gridxls/number_format.h"
#include "gridxls/xls_messages.h"
#include "gridxls/text_routines.h"

namespace qm::gridxls {

namespace {

// With the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// Goes by the end of the name alone, in any case; the content is not looked at. The size test
// comes first, because for a name shorter than the extension the subtraction would wrap round and
// compare would throw.
bool IsTextFile(const std::u16string& FileName) {
  const std::u16string upper = WideUpper(FileName);
  const auto endsWith = [&upper](std::u16string_view ext) {
    return upper.size() >= ext.size() && upper.compare(upper.size() - ext.size(), ext.size(), ext) == 0;
  };
  return endsWith(u".CSV") || endsWith(u".TXT");
}

// Puts a CR before each LF that lacks one and leaves existing CR LF pairs alone, so "a\nb\r\nc"
// becomes "a\r\nb\r\nc".
std::u16string WithCrLf(const std::u16string& Text) {
  std::u16string result;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\n' && (i == 0 || Text[i - 1] != u'\r')) result += u'\r';
    result += Text[i];
  }
  return result;
}

TGvFontStyle StyleOf(const TGxFormat& F) {
  return {HasStyle(F.Font.Style, TGxFontStyle::flsBold), HasStyle(F.Font.Style, TGxFontStyle::flsItalic),
          F.Font.Underline != TGxUnderline::fu_None, HasStyle(F.Font.Style, TGxFontStyle::flsStrikeOut)};
}

// Tested before a colour index is narrowed to uint8_t for the palette; each caller has its own
// fallback for an index outside the range.
bool IsPaletteIndex(int32_t i) { return i >= 1 && i <= 56; }

// BeginUpdate for the life of the guard; EndUpdate however the import ends.
class TGridUpdate {
 public:
  explicit TGridUpdate(TGvStringGrid& Grid) : FGrid(Grid) { FGrid.BeginUpdate(); }
  ~TGridUpdate() { FGrid.EndUpdate(); }
  TGridUpdate(const TGridUpdate&) = delete;
  TGridUpdate& operator=(const TGridUpdate&) = delete;

 private:
  TGvStringGrid& FGrid;
};

}  // namespace

// What the steps of one sheet's import share. It holds references only and lives on the stack of
// ImportSheet, so it must not outlast that call.
struct TGvGridExcelIO::TSheetImport {
  TExcelFile& File;
  TGvStringGrid& Grid;
  // Scale of sizes and fonts, 1 being 100 percent.
  double Z = 1;
  // Last sheet row to read, inclusive and in sheet coordinates; LastCol likewise. ImportSheet sets
  // both once the grid has its final size.
  int32_t LastRow = 0;
  int32_t LastCol = 0;

  // The palette colour of a format's font; its index is 1 to 56.
  TGvColor FontColour(const TGxFormat& F) { return File.GetColorPalette(static_cast<uint8_t>(F.Font.ColorIndex)); }

  // The fill colour of a format: its pattern's colour, white without one.
  TGvColor FillColour(const TGxFormat& F) {
    // Pattern 1 counts as no fill here, so it gives white even when a foreground colour is set.
    if (F.FillPattern.Pattern != 1 && IsPaletteIndex(F.FillPattern.FgColorIndex))
      return File.GetColorPalette(static_cast<uint8_t>(F.FillPattern.FgColorIndex));
    return kGvWhite;
  }
};

// The -1 makes Import read every sheet when a grid workbook is set; with a single grid it ends up
// as sheet 1.
void TGvGridExcelIO::XLSImport(const std::u16string& FileName) {
  Import(FileName, -1, {});
  if (FWorkbook != nullptr && !Options.ImportActiveSheet) FWorkbook->SetActiveSheet(0);
}

void TGvGridExcelIO::XLSImport(const std::u16string& FileName, const std::u16string& SheetName) {
  // Import takes an empty name to mean that no name was given and would read the first sheet, so
  // it has to be refused here.
  if (SheetName.empty()) RaiseXls(msg::InvalidSheetName, {SheetName});
  Import(FileName, 0, SheetName);
}

void TGvGridExcelIO::XLSImport(const std::u16string& FileName, int32_t SheetNumber) {
  Import(FileName, SheetNumber, {});
}

void TGvGridExcelIO::OpenForImport(TExcelFile& File, const std::u16string& FileName) {
  // A text file gives a workbook without sheets: text is not read into
  // sheets here.
  if (!IsTextFile(FileName)) File.OpenFile(FileName);
}

void TGvGridExcelIO::LoadSheetNames(const std::u16string& FileName) {
  TConnectedXLSFile connected;
  TExcelFile& file = connected.File();
  OpenForImport(file, FileName);
  FSheetNames.clear();
  FWorkSheetNum = file.SheetCount();
  for (int32_t i = 1; i <= FWorkSheetNum; ++i) {
    // The name is read from the active sheet, so each sheet is made active in turn.
    file.SetActiveSheet(i);
    FSheetNames.push_back(file.GetActiveSheetName());
    FWorkSheet = i;
  }
}

// Both modes walk through all sheets of the file to fill FSheetNames. With allSheets each one is
// imported into a new tab during the walk; otherwise the walk only looks for the wanted name, and
// the one sheet is imported after it.
void TGvGridExcelIO::Import(const std::u16string& FileName, int32_t SheetNumber, const std::u16string& SheetName) {
  int32_t sheetIndex = SheetNumber;
  const bool allSheets = FWorkbook != nullptr && SheetNumber < 0 && SheetName.empty();
  // Raised before the file is opened. With allSheets the check waits until a tab exists, since
  // Grid() then means the grid of the active tab.
  if (!allSheets && !Grid().CanImport()) RaiseXls(msg::CannotTakeImportedCells);
  TConnectedXLSFile connected;
  TExcelFile& file = connected.File();
  OpenForImport(file, FileName);
  if (allSheets) {
    FWorkbook->SetActiveSheet(0);
    // Without this option the existing tabs stay and the file's sheets are added to them.
    if (Options.ImportClearCells) FWorkbook->GetSheets().Clear();
  }

  // The active sheet has to be asked for before the loop below, which changes it.
  const int32_t n = file.SheetCount();
  // A file just opened works on the sheet it was saved with active.
  const int32_t fileActive = n > 0 ? file.GetActiveSheet() : 0;
  FSheetNames.assign(static_cast<std::size_t>(n), {});
  FWorkSheetNum = n;
  bool matched = false;
  const std::u16string wanted = WideUpper(SheetName);
  for (int32_t i = 1; i <= n; ++i) {
    FWorkSheet = i;
    file.SetActiveSheet(i);
    const std::u16string name = file.GetActiveSheetName();
    FSheetNames[static_cast<std::size_t>(i - 1)] = name;
    // Compared in upper case on both sides. The loop does not stop at a match, as the remaining
    // names are still to be collected.
    if (!SheetName.empty() && WideUpper(name) == wanted) {
      sheetIndex = i;
      matched = true;
    }
    if (!allSheets) continue;
    TGridSheet& tab = FWorkbook->GetSheets().Add();
    // The new tab must be active before Grid() is called, or the cells would go into another tab's
    // grid. Tabs count from 0 here, the file's sheets from 1.
    FWorkbook->SetActiveSheet(FWorkbook->GetSheets().Count() - 1);
    tab.SetName(name);
    if (!Grid().CanImport()) RaiseXls(msg::CannotTakeImportedCells);
    file.ParseComments();
    ImportSheet(file);
    Grid().SetVAlignment(TGvVAlignment::Bottom);
  }
  if (allSheets) {
    if (Options.ImportActiveSheet) FWorkbook->SetActiveSheet(fileActive - 1);
    return;
  }
  // Raised only after the loop, so FSheetNames already lists the file's sheets when an unknown
  // name fails.
  if (!SheetName.empty() && !matched) RaiseXls(msg::InvalidSheetName, {SheetName});
  if (sheetIndex < 1) sheetIndex = 1;
  // The loop used these two as counters; OnProgress is now to report sheet 1 of 1.
  FWorkSheetNum = 1;
  FWorkSheet = 1;
  // Also catches a file without sheets, where even sheet 1 is out of range.
  if (sheetIndex > file.SheetCount())
    RaiseXls(msg::PropertyIndexOutOfRange, {sheetIndex, std::u16string(u"ActiveSheet"), 1, file.SheetCount()});
  // The loop left the last sheet active, so the chosen one is made active again before anything is
  // read from it.
  file.SetActiveSheet(sheetIndex);
  file.SelectSheet(sheetIndex);
  file.ParseComments();
  ImportSheet(file);
  Grid().SetVAlignment(TGvVAlignment::Bottom);
}

// Reads the active sheet of File into Grid(). The grid is cleared and resized first, because the
// limits LastRow and LastCol depend on its size; then come row and column properties, the cells,
// and the outline nodes last.
void TGvGridExcelIO::ImportSheet(TExcelFile& File) {
  TGvStringGrid& grid = Grid();
  const TGridUpdate update(grid);
  TSheetImport run{File, grid};
  run.Z = (ZoomSaved ? File.GetSheetZoom() : FZoom) / 100.0;
  if (Options.ImportClearCells) grid.ClearAll();
  // When the sheet's options say that they carry no orientation, the grid keeps its own.
  if (Options.ImportPrintOptions && (File.GetPrintOptions() & kPrintOptionNoOrientation) == 0)
    grid.PrintSettings().Portrait = (File.GetPrintOptions() & kPrintOptionPortrait) != 0;

  // With both start rows at 1, a sheet whose last row is 20 needs 20 - 1 + 1 + 1 = 21 grid rows,
  // row 0 included. Footer rows and fixed right columns are added on top, so that they do not take
  // the place of data. A result no larger than the fixed part leaves the size as it is.
  if (AutoResizeGrid) {
    const int32_t extraRows = grid.FloatingFooterVisible() ? 1 : std::max(grid.FixedFooters(), 0);
    const int32_t extraCols = std::max(grid.FixedRightCols(), 0);
    const int32_t rows = File.MaxRow() - FXlsStartRow + 1 + FGridStartRow;
    if (rows > grid.GetFixedRowsEx()) grid.SetRowCountEx(rows + extraRows);
    const int32_t cols = File.MaxCol() - FXlsStartCol + 1 + FGridStartCol;
    if (cols > grid.GetFixedColsEx()) grid.SetColCountEx(cols + extraCols);
  }
  if (Options.ImportCellSizes) {
    // A default height of 300 at scale 1 gives 300 / 15 = 20, and at 1.5 gives 30; the margin is
    // added afterwards and is not scaled.
    grid.SetDefRowHeightEx(Rounded(File.GetDefaultRowHeight() / 15.0 * run.Z) + grid.YMargin());
    grid.SetDefaultColWidth(Rounded(File.GetDefaultColWidth() * 7 / 256.0 * run.Z) + grid.XMargin());
  }
  if (Options.ImportImages) ImportPictures(File, run.Z);

  // The smaller of the sheet's last row and the sheet row that falls on the grid's last row. A
  // grid of 21 rows with both starts at 1 ends at sheet row 20; what lies beyond is not read.
  run.LastRow = std::min(File.MaxRow(), grid.GetRowCountEx() + FXlsStartRow - 1 - FGridStartRow);
  run.LastCol = std::min(File.MaxCol(), grid.GetColCountEx() + FXlsStartCol - 1 - FGridStartCol);
  for (int32_t x = FXlsStartRow; x <= run.LastRow; ++x) {
    const int32_t g = x - FXlsStartRow + FGridStartRow;
    if (Options.ImportCellSizes)
      grid.SetRowHeights(g, Rounded(File.GetRowHeight(x) / 15.0 * run.Z) + grid.YMargin());
    const int32_t rowFormat = File.GetRowFormat(x);
    // A negative index means there is no row format to apply.
    if (rowFormat >= 0 && Options.ImportCellProperties) {
      const TGxFormat F = File.GetFormatList(rowFormat);
      grid.SetRowColor(g, run.FillColour(F));
      if (IsPaletteIndex(F.Font.ColorIndex)) grid.SetRowFontColor(g, run.FontColour(F));
    }
  }
  // A column width of 2560 at scale 1 gives 2560 * 7 / 256 = 70, plus the margin.
  if (Options.ImportCellSizes)
    for (int32_t y = FXlsStartCol; y <= run.LastCol; ++y)
      grid.SetColWidths(y - FXlsStartCol + FGridStartCol,
                        Rounded(File.GetColumnWidth(y) * 7 / 256.0 * run.Z) + grid.XMargin());

  for (int32_t x = FXlsStartRow; x <= run.LastRow; ++x) {
    for (int32_t y = FXlsStartCol; y <= run.LastCol; ++y) ImportCell(run, x, y);
    if (Options.ImportCellProperties) ImportRowComments(File, x, x - FXlsStartRow + FGridStartRow);
    // Rows are reported from 0: for sheet rows 1 to 20 the calls run from 0 of 19 to 19 of 19.
    if (OnProgress) OnProgress(FWorkSheet, FWorkSheetNum, x - FXlsStartRow, run.LastRow - FXlsStartRow);
  }
  if (Options.ImportCellProperties) ImportOutlineNodes(run);
}

void TGvGridExcelIO::ImportCell(TSheetImport& Run, int32_t x, int32_t y) {
  TGvStringGrid& grid = Run.Grid;
  const int32_t h = y - FXlsStartCol + FGridStartCol;
  const int32_t g = x - FXlsStartRow + FGridStartRow;
  const TGxFormat F = EffectiveFormat(Run.File, x, y);
  const TXlsCellRange B = Run.File.GetCellMergedBounds(x, y);
  // Only the top-left cell of a merged block carries on; the others return before anything is
  // written to the grid. An unmerged cell is its own block.
  if (B.Left != y || B.Top != x) return;
  if (B.Right > y || B.Bottom > x) grid.MergeCells(h, g, B.Right - B.Left + 1, B.Bottom - B.Top + 1);
  if (Options.ImportLockedCellsAsReadonly) grid.SetReadOnly(h, g, F.Locked);

  TXlsVariant V = Run.File.GetCellValue(x, y);
  if (Options.ImportCellProperties) {
    grid.SetFontColors(h, g, IsPaletteIndex(F.Font.ColorIndex) ? Run.FontColour(F) : 0);
    // The size is in twentieths and is cut off, not rounded: 220 at scale 1.5 is 16.5 and becomes
    // 16.
    grid.SetFontSizes(h, g, static_cast<int32_t>(std::trunc(F.Font.Size20 / 20.0 * Run.Z)));
    grid.SetFontNames(h, g, F.Font.Name);
    const TGvFontStyle style = StyleOf(F);
    if (style != TGvFontStyle{}) grid.SetFontStyles(h, g, style);
    grid.SetColors(h, g, Run.FillColour(F));
    // 1 to 90 is passed on as it is, 91 to 180 becomes negative: 135 gives -45. Other values leave
    // the cell unrotated.
    if (F.Rotation >= 1 && F.Rotation <= 90) grid.SetRotated(h, g, F.Rotation);
    else if (F.Rotation >= 91 && F.Rotation <= 180) grid.SetRotated(h, g, 90 - F.Rotation);

    TGvHAlignment alignment = TGvHAlignment::Right;
    switch (F.HAlignment) {
      case THGxAlignment::fha_left: alignment = TGvHAlignment::Left; break;
      case THGxAlignment::fha_center: alignment = TGvHAlignment::Center; break;
      case THGxAlignment::fha_right: alignment = TGvHAlignment::Right; break;
      default:
        // Without an explicit left, centre or right the kind of value decides: booleans centred,
        // texts left, the rest right. This must come before V is replaced by a formula, or a
        // formula with a numeric result would align as text.
        if (std::holds_alternative<bool>(V)) alignment = TGvHAlignment::Center;
        else if (VarIsText(V)) alignment = TGvHAlignment::Left;
    }
    if (Options.ImportFormulas) {
      std::u16string formula = Run.File.GetCellFormula(x, y);
      if (!formula.empty() && formula[0] == u'=') V = std::move(formula);
    }
    grid.SetAlignments(h, g, alignment);
  }

  // The font colour set above goes into the formatting and is written back after it, so that a
  // colour from the number format itself reaches the cell.
  TXlsColor colour = grid.GetFontColors(h, g);
  const std::u16string T = Run.File.FormatValue1904(V, F.Format, colour);
  if (Options.ImportCellProperties) grid.SetFontColors(h, g, colour);
  // Formatted cells take the grid's CR LF line breaks; a plain text goes in
  // as the sheet holds it.
  const auto setText = [&] {
    const std::u16string text = Options.ImportCellFormats ? WithCrLf(T) : T;
    if (UseUnicode) grid.SetWideCells(h, g, text);
    else grid.SetCellEx(h, g, text);
  };
  // With ImportCellFormats everything goes in as formatted text. Without it dates and numbers are
  // stored typed, while texts, booleans and formulas still go in as text.
  if (Options.ImportCellFormats || !std::holds_alternative<double>(V)) {
    if (const TXlsDate* date = std::get_if<TXlsDate>(&V); date != nullptr && !Options.ImportCellFormats)
      grid.SetDates(h, g, date->Serial);
    else setText();
    return;
  }
  const double number = std::get<double>(V);
  bool hasDate = false;
  bool hasTime = false;
  // A number whose format shows neither a date nor a time is stored as a plain number.
  if (!HasXlsDateTime(F.Format, hasDate, hasTime) || (!hasDate && !hasTime)) {
    grid.SetFloats(h, g, number);
    return;
  }
  // A workbook with 1904 dates counts its days from a later start, so its serials are shifted
  // before they are stored.
  const double offset = Run.File.GetOptions1904Dates() ? kDays1904Offset : 0;
  // A format showing both date and time goes in as text; one showing a single part is stored
  // typed.
  if (hasDate && hasTime) setText();
  else if (hasDate) grid.SetDates(h, g, number + offset);
  else grid.SetTimes(h, g, number + offset);
}

// Outer levels are done first. If rows 2 to 5 have levels 1, 2, 2, 1, level 1 finds a run of 4
// from row 2 and adds a node at row 1 spanning 5 rows, itself included; level 2 then finds rows 3
// and 4 and adds a node at row 2 spanning 3.
void TGvGridExcelIO::ImportOutlineNodes(TSheetImport& Run) {
  for (int32_t level = 1; level <= kDeepestOutlineLevel; ++level) {
    for (int32_t a = FXlsStartRow; a <= Run.LastRow; ++a) {
      if (Run.File.GetRowOutlineLevel(a) != level) continue;
      int32_t n = 1;
      while (a + n <= Run.LastRow && Run.File.GetRowOutlineLevel(a + n) >= level) ++n;
      // The node row is the sheet row before the run, as a grid row.
      Run.Grid.AddNode(a - 1 - FXlsStartRow + FGridStartRow, n + 1);
      // Moves to the last row of the run; the loop's own step then goes past it, so no second node
      // starts inside the run at this level.
      a += n - 1;
    }
  }
}

}  // namespace qm::gridxls
