// The sheet sections of the Workbook stream.
//   TGxSheet             what every kind of sheet has: its settings records
//                        found by id, the list that takes new print
//                        records, and its code name;
//   TWorkSheet           a worksheet: its cells, rows and columns in their
//                        own stores, every other record kept as read;
//   TGxUnsupportedSheet  a macro or other sheet, kept whole (charts:
//                        chart_sheet.h).
//
// A worksheet's records are written back in this order: BOF, the records
// before its cells, COLINFO, the cell store (DIMENSIONS, ROW and cell
// records), the records between its cells and WINDOW2, the records from
// WINDOW2 on, MERGEDCELLS, CODENAME, EOF. The drawing (its MSODRAWING
// records with the objects' OBJ and TXO records) and the NOTE records are
// written after the records that follow the cells, just before WINDOW2;
// the hyperlinks after the range entries (merged cells, conditional
// formats), sorted by cell.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/base_section.h"
#include "gridxls/cell_store.h"
#include "gridxls/col_info.h"
#include "gridxls/drawing.h"
#include "gridxls/hyperlink_records.h"
#include "gridxls/note_record.h"
#include "gridxls/range_lists.h"
#include "gridxls/record_lists.h"
#include "gridxls/setting_records.h"
#include "gridxls/sheet_rowcol_follower.h"
#include "gridxls/structure_records.h"

namespace qm::gridxls {

class TWorkbookGlobals;

class TGxSheet : public TBaseSection {
 public:
  // aPrintRecords: the sheet's own list that new margin records join.
  explicit TGxSheet(TBaseRecordList& aPrintRecords) : FPrintRecords(aPrintRecords) {}

  void Clear() override;
  int64_t TotalSize() override;
  // Brings cached sizes up to date; the size used for sheet offsets.
  virtual int64_t FixTotalSize(bool NeedsRecalc);
  virtual void FixRows() {}
  // A copy for another place in the same workbook.
  std::unique_ptr<TGxSheet> CopyTo() const { return DoCopyTo(); }

  // Rows and columns inserted, copied and deleted on this sheet, and the
  // sheet's references following such a change on another sheet
  // (SheetInfo.InsSheet) or a copy of this sheet (worksheet_rows_cols.cpp).
  // A sheet kept whole has nothing that moves.
  virtual void InsertAndCopyRowsAndCols(int32_t /*FirstRow*/, int32_t /*LastRow*/, int32_t /*DestRow*/,
                                        int32_t /*aRowCount*/, int32_t /*FirstCol*/, int32_t /*LastCol*/,
                                        int32_t /*DestCol*/, int32_t /*aColCount*/, const TSheetInfo& /*SheetInfo*/,
                                        bool /*OnlyFormulas*/) {}
  virtual void DeleteRowsAndCols(int32_t /*aRow*/, int32_t /*aRowCount*/, int32_t /*aCol*/, int32_t /*aColCount*/,
                                 const TSheetInfo& /*SheetInfo*/) {}
  virtual void ArrangeInsertRowsAndCols(int32_t /*InsRowPos*/, int32_t /*InsRowCount*/, int32_t /*InsColPos*/,
                                        int32_t /*InsColCount*/, const TSheetInfo& /*SheetInfo*/) {}
  virtual void ArrangeCopySheet(const TSheetInfo& /*SheetInfo*/) {}
  // The defined names numbered DeletedNames (1-based, increasing) are gone.
  virtual void ArrangeDeletedNames(const std::vector<int32_t>& /*DeletedNames*/) {}

  // Gives the sheet a zoom record (100 %) where its kind keeps one; some
  // kinds make none.
  virtual void AddZoomRecord() = 0;
  // Adds an empty PANE record, or removes the PANE record; nothing for a
  // kind without panes.
  virtual void SetPaneRecord(bool /*Present*/) {}
  // Sets the text of the sheet's HEADER or FOOTER record, when it has one,
  // and the size of the list that holds it.
  virtual void SetPageHeaderFooter(TPageHeaderFooterRecord* aRecord, std::u16string_view Text);

  TWindow2Record* Window2() const { return FWindow2; }
  TSCLRecord* Zoom() const { return FZoom; }
  TPaneRecord* Pane() const { return FPane; }
  TPageHeaderRecord* PageHeader() const { return FPageHeader; }
  // Whether the sheet's tab is selected (false without a WINDOW2).
  bool Selected() const { return FWindow2 != nullptr && FWindow2->Selected(); }
  void SetSelected(bool Value);
  std::u16string CodeName() const;
  void SetCodeName(std::u16string_view Value);

 protected:
  // The window and print options read and change the settings records.
  friend class TSheetWindowOptions;
  friend class TSheetPageOptions;
  friend class TSheetPrintOptions;
  friend class TSheetOutline;
  friend class TSheetPageBreaks;
  friend class TSheetAutoFilter;

  virtual std::unique_ptr<TGxSheet> DoCopyTo() const = 0;
  // Points the settings record of aRecord's id at it.
  void CacheRecordPointer(TBaseRecord* aRecord);
  void ClearRecordPointers();
  void CopyBaseTo(TGxSheet& aCopy) const;

  TBaseRecordList& FPrintRecords;
  TWindow2Record* FWindow2 = nullptr;
  TPageHeaderRecord* FPageHeader = nullptr;
  TPageFooterRecord* FPageFooter = nullptr;
  TPrintGridLinesRecord* FPrintGridLines = nullptr;
  TMarginRecord* FLeftMargin = nullptr;
  TMarginRecord* FRightMargin = nullptr;
  TMarginRecord* FTopMargin = nullptr;
  TMarginRecord* FBottomMargin = nullptr;
  TSetupRecord* FSetup = nullptr;
  TPlsRecord* FPrinterDriverSettings = nullptr;
  TWsBoolRecord* FWSBool = nullptr;
  TPrintCenteredRecord* FHCenter = nullptr;
  TPrintCenteredRecord* FVCenter = nullptr;
  TSCLRecord* FZoom = nullptr;
  TGutsRecord* FGuts = nullptr;
  TPaneRecord* FPane = nullptr;
  TAutoFilterInfoRecord* FAutoFilterInfo = nullptr;
  TRefModeRecord* FRefMode = nullptr;
  std::unique_ptr<TCodeNameRecord> FCodeName;
};

class TWorkSheet final : public TGxSheet {
 public:
  explicit TWorkSheet(TWorkbookGlobals& aWorkbookGlobals);
  // A new empty worksheet: the template workbook's sheet. A template whose
  // globals are not followed by a BOF raises "Error reading Excel records.
  // File invalid".
  static std::unique_ptr<TWorkSheet> CreateFromData(TWorkbookGlobals& aWorkbookGlobals, TSST& SST);
  // Makes the sheet a fresh copy of the template's sheet again.
  void ClearValues();

  void Clear() override;
  int64_t FixTotalSize(bool NeedsRecalc) override;
  // A BOF inside the sheet, or a record that belongs to a formula without
  // one before it, raises "Error reading Excel records. File invalid".
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST& SST) override;
  void SaveToStream(TOle2File& DataStream) override;
  // Leaves out what lies outside CellRange, and the records kept between
  // the cells and WINDOW2 (drawings and notes).
  int64_t TotalRangeSize(int32_t SheetIndex, const TXlsCellRange& CellRange) override;
  void SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex, const TXlsCellRange& CellRange) override;
  void FixRows() override { FCells.FixRows(); }

  void InsertAndCopyRowsAndCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aRowCount,
                                int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount,
                                const TSheetInfo& SheetInfo, bool OnlyFormulas) override;
  void DeleteRowsAndCols(int32_t aRow, int32_t aRowCount, int32_t aCol, int32_t aColCount,
                         const TSheetInfo& SheetInfo) override;
  void ArrangeInsertRowsAndCols(int32_t InsRowPos, int32_t InsRowCount, int32_t InsColPos, int32_t InsColCount,
                                const TSheetInfo& SheetInfo) override;
  void ArrangeCopySheet(const TSheetInfo& SheetInfo) override;
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) override;
  // Raises "Too many entries for this kind of record (%d out of a maximum
  // of %d)" when inserting RowCount rows at DestRow or ColCount columns at
  // DestCol would push cells off the sheet.
  void CheckRoomToInsert(int32_t DestRow, int32_t RowCount, int32_t DestCol, int32_t ColCount);
  // After widths or heights changed: the drawing's objects that keep their
  // size or place are set again on the sheet as it is now.
  void RestoreObjectCoords();
  // Lists of the sheet's own that hold cell positions (notes, hyperlinks,
  // the drawing) are told of every row and column change; not owned, and
  // not carried to a copy, whose lists are its own.
  void AddRowColFollower(TSheetRowColFollower& aFollower) { FRowColFollowers.push_back(&aFollower); }

  TGxCells& Cells() { return FCells; }
  TColInfoList& Columns() { return FColumns; }
  TRangeList& Ranges() { return FRanges; }
  TDrawing& Drawing() { return FDrawing; }
  TNoteList& Notes() { return FNotes; }
  THLinkList& HLinks() { return FHLinks; }
  // Merges the rectangle (corners in any order) together with every merged
  // rectangle it meets; a single cell or a rectangle off the sheet is not
  // merged.
  void MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol);
  void UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol);
  // The merged rectangle that holds a cell.
  bool CellMergedBounds(int32_t aRow, int32_t aCol, TXlsCellRange& CellBounds) const;
  // The merged rectangles of every merged-cells record, in order; an index
  // outside them reads all zeros.
  int32_t CellMergedListCount() const;
  TXlsCellRange CellMergedList(int32_t Index) const;

  // The zoom record goes right after WINDOW2; nothing for a sheet without
  // WINDOW2 and a record after it.
  void AddZoomRecord() override;
  // The PANE record goes right after WINDOW2, on the same terms.
  void SetPaneRecord(bool Present) override;
  void SetPageHeaderFooter(TPageHeaderFooterRecord* aRecord, std::u16string_view Text) override;
  int32_t DefRowHeight() const { return FDefRowHeight; }
  int32_t DefColWidth() const { return FDefColWidth; }
  const TDimensionsRec& OriginalDimensions() const { return FOriginalDimensions; }

 protected:
  std::unique_ptr<TGxSheet> DoCopyTo() const override;

 private:
  friend class TSheetPrintOptions;
  friend class TSheetOutline;
  friend class TSheetPageBreaks;
  friend class TSheetAutoFilter;

  void FixCachePointers();
  void DoCreateFromData(TSST& SST);
  // The list that holds aRecord, or none.
  TBaseRecordList* ListOf(const TBaseRecord* aRecord);

  TWorkbookGlobals& FWorkbookGlobals;
  TBaseRecordList FMiscRecords1;
  TBaseRecordList FMiscAfterCells;
  TBaseRecordList FMiscRecords2;
  TColInfoList FColumns;
  TGxCells FCells;
  TRangeList FRanges;
  // The notes are declared after the drawing, so that they are freed while
  // the shapes they remove are still there.
  TDrawing FDrawing;
  TNoteList FNotes;
  THLinkList FHLinks;
  int32_t FDefRowHeight = 255;
  int32_t FDefColWidth = 2930;
  TDimensionsRec FOriginalDimensions;
  std::vector<TSheetRowColFollower*> FRowColFollowers;
};

class TGxUnsupportedSheet final : public TGxSheet {
 public:
  TGxUnsupportedSheet() : TGxSheet(FRecords) {}

  void Clear() override;
  // Such a sheet gets no zoom record of ours.
  void AddZoomRecord() override {}
  int64_t FixTotalSize(bool NeedsRecalc) override;
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST& SST) override;
  void SaveToStream(TOle2File& DataStream) override;
  // A sheet kept whole is written whole.
  int64_t TotalRangeSize(int32_t, const TXlsCellRange&) override { return FixTotalSize(false); }
  void SaveRangeToStream(TOle2File& DataStream, int32_t, const TXlsCellRange&) override { SaveToStream(DataStream); }

 protected:
  std::unique_ptr<TGxSheet> DoCopyTo() const override;

 private:
  // The settings records of the sheet's own level, not of the sections
  // nested in it.
  void FixCachePointers();

  TBaseRecordList FRecords;
};

}  // namespace qm::gridxls
