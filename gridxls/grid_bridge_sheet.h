// TGridBridgeSheet: what the workbook bridge does to the active sheet of a
// spreadsheet file beyond cells and formats: its name, clearing, sizes of
// rows and columns, merged blocks, outline levels, print and window
// options, and the palette. Rows and columns are 1-based, as at the
// spreadsheet-file interface; sizes are in the workbook's units (row
// heights in twips, column widths in 1/256 of a character).
#pragma once

#include <cstdint>
#include <string>

#include "gridxls/file_values.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

// Print option bits: the orientation is not set; portrait (else landscape).
inline constexpr int32_t kPrintOptionNoOrientation = 0x04;
inline constexpr int32_t kPrintOptionPortrait = 0x02;
// The deepest outline level of a row.
inline constexpr int32_t kDeepestOutlineLevel = 7;

// A workbook file object for one call of the bridge: connected when made,
// closed and disconnected when it goes, errors of either step ignored.
class TConnectedXLSFile {
 public:
  // Saving may replace an existing file: the save writes a whole new file
  // beside it first, so a failed save leaves the old one as it was.
  TConnectedXLSFile() : File(nullptr, true) { File.Connect(); }
  ~TConnectedXLSFile();
  TConnectedXLSFile(const TConnectedXLSFile&) = delete;
  TConnectedXLSFile& operator=(const TConnectedXLSFile&) = delete;

  TGxXLSFile File;
};

class TGridBridgeSheet {
 public:
  explicit TGridBridgeSheet(TGxXLSFile& aFile) : FFile(aFile) {}

  void SetActiveSheetName(const std::u16string& Name);
  // The sheet made a fresh empty one, as a new sheet of the template is.
  void ClearSheet();

  int32_t RowHeight(int32_t Row);
  void SetRowHeight(int32_t Row, int32_t Twips);
  int32_t ColumnWidth(int32_t Col);
  void SetColumnWidth(int32_t Col, int32_t Width);
  void SetColumnHidden(int32_t Col, bool Hidden);
  int32_t DefaultRowHeight();
  int32_t DefaultColWidth();
  // -1 when the row or column carries no format of its own.
  int32_t RowFormat(int32_t Row);
  int32_t ColumnFormat(int32_t Col);
  // The format a cell shows: its own, else its row's, else its column's,
  // else the default.
  TGxFormat EffectiveFormat(int32_t Row, int32_t Col);

  void MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol);
  // The 1-based merged block that holds the cell; the cell alone when it
  // is in none.
  TXlsCellRange CellMergedBounds(int32_t Row, int32_t Col);

  int32_t GetRowOutlineLevel(int32_t Row);
  // Rows FirstRow to LastRow; nothing when LastRow is before FirstRow.
  void SetRowOutlineLevel(int32_t FirstRow, int32_t LastRow, int32_t Level);

  int32_t PrintOptions();
  void SetPrintOptions(int32_t Value);
  void SetPrintScale(int32_t Value);
  void SetPageHeader(const std::u16string& Value);
  void SetPageFooter(const std::u16string& Value);
  void SetOutlineSummaryRowsBelowDetail(bool Value);
  void SetOutlineSummaryColsRightOfDetail(bool Value);
  void SetShowGridLines(bool Value);
  int32_t SheetZoom();

  // Palette entry Index (1 to 56).
  uint32_t ColorPalette(int32_t Index);
  // Which palette indexes (0 to 56) the workbook's formats use.
  BooleanArray GetUsedPaletteColors();
  bool Options1904Dates();

 private:
  TWorkSheet& Sheet();
  TWorkbookGlobals& Globals() { return FFile.GetTWorkbook().Globals(); }

  TGxXLSFile& FFile;
};

}  // namespace qm::gridxls
