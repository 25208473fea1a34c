// The cell store of one worksheet: every cell as a BIFF8 cell record, row
// by row, together with the sheet's ROW records.
//
//   TCellList  the cells: entry i holds the records of row i, ordered by
//              column; it turns values and formula texts into the right
//              kind of record and back, keeps each ROW record's column
//              bounds in step, and is the context its formulas are parsed
//              and printed in (cell_formulas.cpp);
//   TGxCells   the cells and the ROW records together, written as a
//              sheet's DIMENSIONS, ROW and cell records in blocks of 32
//              rows, neighbouring cells joined into MULRK and MULBLANK.
//
// Rows are 0..65535 and columns 0..255; a cell without a format of its own
// takes its row's XF when the row is formatted, else its column's, else 15.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "gridxls/base_list.h"
#include "gridxls/col_info.h"
#include "gridxls/formula_context.h"
#include "gridxls/record_lists.h"
#include "gridxls/rich_string.h"
#include "gridxls/xls_cell_value.h"

namespace qm::gridxls {

class TFormulaRecord;
class TMultipleValueRecord;
class TWorkbookGlobals;

// The XF of a cell nobody formatted.
inline constexpr uint16_t DefaultCellXF = 15;

// Raises "Invalid Row (%d)" or "Invalid Column (%d)" for a cell outside
// the sheet.
void CheckRowCol(int32_t Row, int32_t Col);

class TCellList final : public TBaseList<TCellRecordList>, public TFormulaContext {
 public:
  // Text cells go into the workbook's shared strings, formulas find sheets
  // and names in its globals; default formats come from the row and column
  // lists. None of them is owned.
  TCellList(TWorkbookGlobals& aGlobals, TRowRecordList& aRowRecordList, TColInfoList& aColInfoList);

  TCellRecordList* Items(int32_t Index) const { return Item(Index); }
  // Appends a loaded record to its row.
  void AddRecord(std::unique_ptr<TCellRecord> aRecord, int32_t aRow);

  // Value, XF (-1 for no cell), formula flag and rich-text runs of a cell.
  // Raises "Invalid Row (%d)" or "Invalid Column (%d)" outside the sheet.
  void GetValueX2(int32_t Row, int32_t Col, TXlsCellValue& V, TRTFRunList& RTFRuns) const;
  TXlsCellValue GetValue(int32_t Row, int32_t Col) const;
  // Stores a value as the record its kind asks for; an empty value (or
  // empty text) in the default format removes the cell. A date with
  // Options1904 is stored as a serial of the 1904 date system.
  void SetValueX2(int32_t Row, int32_t Col, const TXlsCellValue& Value, const TRTFRunList& RTFRuns,
                  bool Options1904);
  void SetFormat(int32_t Row, int32_t Col, int32_t XF);

  // Stores Formula ("=A1*2") at the cell with Value as its last result; an
  // empty Formula removes the cell. The text is parsed before the cell
  // changes, so a formula that does not parse leaves it as it was.
  void AssignFormulaX(int32_t Row, int32_t Col, const std::u16string& Formula, const TXlsVariant& Value,
                      bool Options1904);
  void SetFormula(int32_t Row, int32_t Col, const std::u16string& Formula);
  // The text of a formula cell; empty for any other cell.
  std::u16string GetFormula(int32_t Row, int32_t Col) const;

  // The formula context over this sheet and its workbook.
  std::span<const uint8_t> ArrayFormula(int32_t Row, int32_t Col) const override;
  std::span<const uint8_t> TableFormula(int32_t Row, int32_t Col) const override;
  std::u16string GetName(int32_t ExternSheet, int32_t NameIndex) const override;
  std::u16string GetSheetName(int32_t ExternSheet) const override;
  bool FindSheet(std::u16string_view Name, int32_t& Sheet) const override;
  uint16_t AddExternSheet(int32_t FirstSheet, int32_t LastSheet) override;

  // Removes rows aRow..aRow+aCount-1 and moves the rows after them up.
  void DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo);
  // Inserts aCount copies of rows FirstRow..LastRow at DestRow; with
  // OnlyFormulas the copies hold only the formula cells.
  void InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                         const TSheetInfo& SheetInfo, bool OnlyFormulas = false);
  // Inserts aCount copies of columns FirstCol..LastCol, with their column
  // formats, at DestCol.
  void InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                         const TSheetInfo& SheetInfo, bool OnlyFormulas = false);
  // Removes columns aCol..aCol+aCount-1 and moves the columns after them left.
  void DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo);
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  // Sheet SheetInfo.FormulaSheet copied to SheetInfo.InsSheet: the copy's
  // 3-D references to its source point at the copy.
  void ArrangeCopySheet(const TSheetInfo& SheetInfo);
  // The cells' formulas refer to the defined names left after those
  // numbered DeletedNames went by their new numbers.
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames);
  // Appends copies of every row of another list.
  void CopyFrom(const TCellList& aList);
  void Clear() { Entries().clear(); }

 private:
  // Calls arrange on the tokens of every formula cell, as (record data,
  // first token byte, end of the tokens); a token arrange cannot handle
  // raises "Unsupported formula" naming the cell.
  void ArrangeFormulaTokens(const std::function<void(std::span<uint8_t>, int32_t, int32_t)>& arrange);
  // Where a new record of the cell goes and the formats it may take.
  struct TCellPlace {
    bool Found = false;  // a record is at the cell, at Index of its row
    int32_t Index = 0;
    uint16_t XF = 0;  // the existing record's, else the default
    uint16_t DefaultXF = 0;
  };
  // Checks the cell and gives its row a ROW record.
  TCellPlace PlaceCell(int32_t Row, int32_t Col);
  // Puts Record (none: nothing) in place of the cell's old record.
  void ReplaceCell(int32_t Row, int32_t Col, const TCellPlace& Place, std::unique_ptr<TCellRecord> Record);
  // The FORMULA record at the cell, or none.
  const TFormulaRecord* FormulaAt(int32_t Row, int32_t Col) const;
  int32_t DefaultXF(int32_t Row, int32_t Col) const;
  std::unique_ptr<TCellRecord> MakeRecord(int32_t Row, int32_t Col, uint16_t XF, uint16_t DefaultXFValue,
                                          const TXlsCellValue& Value, const TRTFRunList& RTFRuns, bool Options1904);
  // The row's ROW record bounds after a cell of it was removed.
  void FixRowAfterRemoval(int32_t Row);
  void TrimTrailingRows(int32_t Row, bool MadeRecord);
  TCellRecordList& RowList(int32_t Row);

  TWorkbookGlobals& FGlobals;
  TRowRecordList& FRowRecordList;
  TColInfoList& FColInfoList;
};

class TGxCells {
 public:
  TGxCells(TWorkbookGlobals& aGlobals, TColInfoList& aColInfoList);

  TRowRecordList& RowList() { return *FRowList; }
  TCellList& CellList() { return *FCellList; }
  const TCellList& CellList() const { return *FCellList; }

  void Clear();
  void CopyFrom(const TGxCells& aList);
  // Loading: a ROW record at its row, a cell record at the end of its row,
  // and the cells of a MULRK or MULBLANK one by one.
  void AddRow(std::unique_ptr<TRowRecord> aRecord);
  void AddCell(std::unique_ptr<TCellRecord> aRecord, int32_t aRow);
  void AddMultipleCells(TMultipleValueRecord& aRecord);

  void DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo);
  void DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo);
  void InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                         const TSheetInfo& SheetInfo, bool OnlyFormulas = false);
  void InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                         const TSheetInfo& SheetInfo, bool OnlyFormulas = false);
  // Every ROW record's column bounds from its cells.
  void FixMinMaxCols();
  // Gives rows with cells and the last row of the cells a ROW record when
  // the ROW records end before the cells do.
  void FixRows();

  void SaveToStream(TOle2File& DataStream);
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange);
  int64_t TotalSize();
  int64_t TotalRangeSize(const TXlsCellRange& CellRange);

 private:
  struct TDimensions {
    int32_t Top = 0, Bottom = -1, Left = 0, Right = 0;
  };
  TDimensions CalcDimensions() const;
  // Writes (when given a stream) or sizes the DIMENSIONS record and the
  // rows Top..Bottom in blocks of 32, cells limited to Left..Right.
  int64_t WalkRows(TOle2File* DataStream, const TDimensions& Dim, const TXlsCellRange& CellRange);

  std::unique_ptr<TRowRecordList> FRowList;
  std::unique_ptr<TCellList> FCellList;
};

}  // namespace qm::gridxls
