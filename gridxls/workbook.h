// TGxWorkbook: the in-memory model of a BIFF8 "Workbook" stream, the
// workbook globals followed by one section per sheet. It reads the stream
// section by section and writes it back with every sheet's stream offset
// recomputed, inserts and deletes whole sheets, and inserts, copies and
// deletes rows and columns of a sheet with every reference to them fixed
// (workbook_rows_cols.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/sheet_sections.h"
#include "gridxls/workbook_globals.h"

namespace qm::gridxls {

class TGxWorkbook {
 public:
  TGxWorkbook() = default;
  TGxWorkbook(const TGxWorkbook&) = delete;
  TGxWorkbook& operator=(const TGxWorkbook&) = delete;

  // Reads the selected stream from its start. A record outside every
  // section raises "Error reading Excel records. File invalid"; reading
  // stops once every sheet the globals list has been read.
  void LoadFromStream(TOle2File& DataStream);
  // Writes the globals and then every sheet. Raises "To save this file,
  // you must select a visible sheet" when a hidden sheet is selected and
  // "There are not visible sheets on the file" when no sheet is visible.
  void SaveToStream(TOle2File& DataStream, bool NeedsRecalc = false);
  // Writes the workbook cut down to sheet SheetIndex and the cells of
  // CellRange, without checking visibility.
  void SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex, const TXlsCellRange& CellRange,
                         bool NeedsRecalc = false);
  // Bytes SaveToStream writes.
  int64_t TotalSize();

  TWorkbookGlobals& Globals() { return FGlobals; }
  int32_t SheetCount() const { return static_cast<int32_t>(FSheets.size()); }
  TGxSheet& Sheets(int32_t Index) const;
  bool IsWorksheet(int32_t Index) const;
  // Raises "Invalid sheet: %s" for a sheet of another kind.
  TWorkSheet& GetWorkSheet(int32_t Index) const;

  int32_t ActiveSheet() const { return FGlobals.ActiveSheet(); }
  void SetActiveSheet(int32_t Index);

  // Inserts SheetCount copies of sheet CopyFrom before InsertBefore, or new
  // empty worksheets for a negative CopyFrom. Indexes out of range raise "Sheet number "%d" invalid. Must be between
  // %d and %d".
  void InsertSheets(int32_t CopyFrom, int32_t InsertBefore, int32_t SheetCount);
  void DeleteSheets(int32_t SheetPos, int32_t SheetCount);

  // Inserts aRowCount copies of rows FirstRow..LastRow at DestRow of sheet
  // SheetNo, then aColCount copies of columns FirstCol..LastCol at DestCol
  // (OnlyFormulas: the copies hold only formula cells). Formulas of every
  // sheet, defined names, print areas and titles, merged cells and page
  // breaks follow. A block that is reversed, leaves the sheet, or whose
  // destination lies inside it raises "Ivalid arguments to call
  // InsertAndCopyRows" before anything changes; a sheet outside the
  // workbook "Sheet number "%d" invalid. Must be between %d and %d".
  void InsertAndCopyRowsAndCols(int32_t SheetNo, int32_t FirstRow, int32_t LastRow, int32_t DestRow,
                                int32_t aRowCount, int32_t FirstCol, int32_t LastCol, int32_t DestCol,
                                int32_t aColCount, bool OnlyFormulas = false);
  // Deletes rows aRow..aRow + aRowCount - 1 and columns aCol..aCol +
  // aColCount - 1 of sheet SheetNo; what lies after them moves back and the
  // references to them follow. Counts reaching past the sheet's edge stop
  // at it.
  void DeleteRowsAndCols(int32_t SheetNo, uint16_t aRow, uint16_t aRowCount, uint16_t aCol, uint16_t aColCount);
  // A manual page break before row aRow (column aCol) of worksheet SheetNo.
  void InsertHPageBreak(int32_t SheetNo, int32_t aRow);
  void InsertVPageBreak(int32_t SheetNo, int32_t aCol);

 private:
  void Clear();
  void LoadSections(TOle2File& DataStream);
  std::unique_ptr<TGxSheet> NewSection(uint16_t aType);
  // In a workbook with a macro project, gives every sheet without a code
  // name a free one built on its sheet name.
  void FixCodeNames();
  // Sets every sheet's offset from the sizes; the result is the total.
  int64_t FixOffsets(bool NeedsRecalc);
  int32_t CheckVisibility() const;
  // On loading: hidden sheets unselected, and a hidden active sheet giving
  // way to the first visible one, so that what was read can be saved
  // again; raises when no sheet is visible.
  void SelectOnlyVisibleSheets();

  TWorkbookGlobals FGlobals;
  std::vector<std::unique_ptr<TGxSheet>> FSheets;
};

}  // namespace qm::gridxls
