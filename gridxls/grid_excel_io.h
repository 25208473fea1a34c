// TGvGridExcelIO: moves a grid's content to and from Excel 97-2003
// workbooks. XLSExport writes the grid's cells (texts, values, formulas,
// formats), column widths, row heights, merged cells, pictures, comments,
// row outline levels and print settings into one sheet of a new or
// existing workbook, or every sheet of a grid workbook into a new file;
// XLSImport reads one sheet (its pictures and comments too) back into a
// grid that takes imported cells, or every sheet into a grid workbook;
// LoadSheetNames lists a file's sheets.
//
// Grid row r corresponds to sheet row r + XlsStartRow - GridStartRow, grid
// column c to sheet column c + XlsStartCol - GridStartCol. Each call works
// on a workbook file object of its own, always closed and freed at its end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gridxls/grid_appearance.h"
#include "gridxls/grid_io_options.h"
#include "gridxls/gv_grid_workbook.h"
#include "gridxls/gv_string_grid.h"
#include "gridxls/gx_format.h"

namespace qm::gridxls {

class TExcelFile;

// Grid, grid column and row, sheet column and row, the cell text.
using TGxFormatCellEvent = std::function<void(TGvStringGrid& Sender, int32_t GridCol, int32_t GridRow, int32_t XlsCol,
                                              int32_t XlsRow, const std::u16string& Value,
                                              std::u16string& DateFormat, std::u16string& TimeFormat)>;
using TGxFormatCellGenericEvent =
    std::function<void(TGvStringGrid& Sender, int32_t GridCol, int32_t GridRow, int32_t XlsCol, int32_t XlsRow,
                       const std::u16string& Value, TGxFormat& Format)>;
using TExportColumnFormatEvent =
    std::function<void(TGvStringGrid& Sender, int32_t GridCol, int32_t GridRow, int32_t XlsCol, int32_t XlsRow,
                       const std::u16string& Value, bool& ExportCellAsString)>;
using TGxGetCellFormulaEvent = std::function<void(TGvStringGrid& Sender, int32_t GridCol, int32_t GridRow,
                                                  const std::u16string& Value, std::u16string& Formula)>;
// Grid, the comment's text; the comment box's size in pixels, 75 high and
// 130 wide unless changed.
using TGetCommentBoxSizeEvent =
    std::function<void(TGvStringGrid& Sender, const std::u16string& Comment, int32_t& Height, int32_t& Width)>;
using TGridIOProgressEvent = std::function<void(int32_t SheetNum, int32_t SheetTot, int32_t RowNum, int32_t RowTot)>;

class TGvGridExcelIO {
 public:
  TGvGridExcelIO() = default;
  TGvGridExcelIO(const TGvGridExcelIO&) = delete;
  TGvGridExcelIO& operator=(const TGvGridExcelIO&) = delete;

  // The grid worked on (not owned); setting it clears GvGridWorkbook.
  void SetGvStringGrid(TGvStringGrid* Value) {
    FGrid = Value;
    FWorkbook = nullptr;
  }
  TGvStringGrid* GvStringGrid() const { return FGrid; }
  // A tabbed workbook of grids (not owned); setting it clears
  // GvStringGrid. While it is set, the grid worked on is the one of its
  // active sheet.
  void SetGvGridWorkbook(TGvGridWorkbook* Value) {
    FWorkbook = Value;
    FGrid = nullptr;
  }
  TGvGridWorkbook* GvGridWorkbook() const { return FWorkbook; }
  bool AutoResizeGrid = true;
  TGridIOOptions Options;
  // Cell texts through the grid's wide-string access rather than as stored.
  bool UseUnicode = false;
  bool ZoomSaved = true;
  std::u16string DateFormat;
  std::u16string TimeFormat;

  int32_t GridStartRow() const { return FGridStartRow; }
  // A negative value becomes 1; 0 is kept, so that fixed rows go too.
  void SetGridStartRow(int32_t Value) { FGridStartRow = Value < 0 ? 1 : Value; }
  int32_t GridStartCol() const { return FGridStartCol; }
  void SetGridStartCol(int32_t Value) { FGridStartCol = Value < 0 ? 1 : Value; }
  int32_t XlsStartRow() const { return FXlsStartRow; }
  // 0 or less becomes 1.
  void SetXlsStartRow(int32_t Value) { FXlsStartRow = Value <= 0 ? 1 : Value; }
  int32_t XlsStartCol() const { return FXlsStartCol; }
  void SetXlsStartCol(int32_t Value) { FXlsStartCol = Value <= 0 ? 1 : Value; }
  int32_t Zoom() const { return FZoom; }
  // Kept within 10..400.
  void SetZoom(int32_t Value) { FZoom = Value < 10 ? 10 : Value > 400 ? 400 : Value; }
  std::u16string Version() const { return u"1.0"; }

  TGxFormatCellEvent OnDateTimeFormat;
  TGxFormatCellGenericEvent OnCellFormat;
  TGridIOProgressEvent OnProgress;
  TExportColumnFormatEvent OnExportColumnFormat;
  TGxGetCellFormulaEvent OnGetCellFormula;
  TGetCommentBoxSizeEvent OnGetCommentBoxSize;

  // Exports the grid into the sheet SheetName (a new sheet at SheetPos
  // when the file has none of that name, the first sheet of a new file
  // when SheetName is empty), selects sheet SelectSheet and saves. With a
  // grid workbook, no SheetName and SheetPos -1, every sheet of the grid
  // workbook goes into a new file, named as its tab. False
  // when the user declined to overwrite; errors of the file and the grid
  // are raised.
  bool XLSExport(const std::u16string& FileName, const std::u16string& SheetName = {}, int32_t SheetPos = -1,
                 int32_t SelectSheet = 1, TInsertInSheet InsertInSheet = TInsertInSheet::InsertInSheet_Clear);

  // The file's first sheet; into a grid workbook every sheet, the grid
  // workbook ending on its first tab (or, with ImportActiveSheet, on the
  // file's active sheet).
  void XLSImport(const std::u16string& FileName);
  // The sheet of that name, in any case; an empty or unknown name raises
  // "Invalid sheet name: "%s"".
  void XLSImport(const std::u16string& FileName, const std::u16string& SheetName);
  // Sheet SheetNumber (1-based; 0 or less the first).
  void XLSImport(const std::u16string& FileName, int32_t SheetNumber);
  void LoadSheetNames(const std::u16string& FileName);
  const std::vector<std::u16string>& SheetNames() const { return FSheetNames; }
  int32_t SheetNamesCount() const { return static_cast<int32_t>(FSheetNames.size()); }

 private:
  // ---- Export (grid_excel_export.cpp) ----
  bool ConfirmOverwrite(const std::u16string& FileName) const;
  void PrepareTargetSheet(TExcelFile& File, const std::u16string& FileName, const std::u16string& SheetName,
                          int32_t SheetPos, TInsertInSheet InsertInSheet, bool Exists);
  // The found sheet cleared, kept, or given empty rows or columns for the
  // grid, as InsertInSheet says.
  void InsertRoomForGrid(TExcelFile& File, TInsertInSheet InsertInSheet);
  void ExportSheet(TExcelFile& File);
  void ExportPrintOptions(TExcelFile& File);
  // The built-in name Print_Titles of the active sheet, when the grid
  // repeats its fixed rows or columns on every page.
  void ExportPrintTitles(TExcelFile& File);
  void ExportCellSizes(TExcelFile& File, int32_t mX, int32_t mY);
  struct TSheetExport;
  // Grid cell (w, r), shown at visible column c, into sheet cell (xr, xc).
  void ExportCell(TSheetExport& Run, int32_t c, int32_t w, int32_t r, int32_t xr, int32_t xc);
  // ---- Cell pictures and comments (grid_excel_cell_objects.cpp) ----
  void ExportCellPicture(TExcelFile& File, int32_t c, int32_t w, int32_t r, int32_t xr, int32_t xc);
  void ExportCellComment(TExcelFile& File, int32_t xr, int32_t xc, const std::u16string& Comment);
  // The sheet's pictures into the grid, each into the cell its top-left
  // corner lies in (Z the scale of sizes).
  void ImportPictures(TExcelFile& File, double Z);
  void ImportRowComments(TExcelFile& File, int32_t x, int32_t g);
  // Formula into the cell, which holds what the grid shows (Shown) as the
  // formula's result; a formula that cannot be written leaves the cell so.
  static void WriteFormula(TExcelFile& File, int32_t xr, int32_t xc, const std::u16string& Formula,
                           const std::u16string& Shown);
  void SpreadOverBlock(TSheetExport& Run, const TCellProperties& P, int32_t xr, int32_t xc);

  // ---- Import (grid_excel_import.cpp) ----
  void Import(const std::u16string& FileName, int32_t SheetNumber, const std::u16string& SheetName);
  void OpenForImport(TExcelFile& File, const std::u16string& FileName);
  void ImportSheet(TExcelFile& File);
  struct TSheetImport;
  void ImportCell(TSheetImport& Run, int32_t x, int32_t y);
  void ImportOutlineNodes(TSheetImport& Run);

  // The grid worked on; raises "There is no GvStringGrid assigned to this
  // component" without one.
  TGvStringGrid& Grid();
  void ExportAllSheets(TExcelFile& File);

  TGvStringGrid* FGrid = nullptr;
  TGvGridWorkbook* FWorkbook = nullptr;
  int32_t FGridStartRow = 1;
  int32_t FGridStartCol = 1;
  int32_t FXlsStartRow = 1;
  int32_t FXlsStartCol = 1;
  int32_t FZoom = 100;
  std::vector<std::u16string> FSheetNames;
  int32_t FWorkSheet = 0;
  int32_t FWorkSheetNum = 0;
};

}  // namespace qm::gridxls
