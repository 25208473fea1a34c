// Sheet sections: the settings records every sheet keeps, the worksheet's
// loading, saving and copying, and sheets kept whole.
#include "gridxls/sheet_sections.h"

#include <utility>

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/cond_format.h"
#include "gridxls/drawing_tree_io.h"
#include "gridxls/formula_record_loading.h"
#include "gridxls/label_records.h"
#include "gridxls/record_factory.h"
#include "gridxls/setting_records.h"
#include "gridxls/sheet_options_outline.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/worksheet_sizes.h"
#include "gridxls/xls_messages.h"
#include "gridxls/xls_variant.h"

namespace qm::gridxls {

namespace {

// A DEFCOLWIDTH character, margins included, in column width units.
constexpr int32_t kDefaultColumnUnitsPerChar = 293;
// LoadFromStream takes a DEFCOLWIDTH of this value as the plain default, which a STANDARDWIDTH
// record may override.
constexpr uint16_t kDefaultColumnChars = 8;
// Records made on demand go right after WINDOW2, when WINDOW2 is followed
// by at least one record.
constexpr int32_t kAfterWindow2 = 1;
constexpr int32_t kPaneDataSize = 10;

}  // namespace

// ---- TGxSheet ---------------------------------------------------------------

void TGxSheet::ClearRecordPointers() {
  // These pointers own nothing: they point into the record lists, so they must be dropped whenever
  // those lists are emptied or refilled. A field newly set in CacheRecordPointer has to be reset
  // here too, or it would keep pointing at a freed record.
  FWindow2 = nullptr;
  FPageHeader = nullptr;
  FPageFooter = nullptr;
  FPrintGridLines = nullptr;
  FLeftMargin = FRightMargin = FTopMargin = FBottomMargin = nullptr;
  FSetup = nullptr;
  FPrinterDriverSettings = nullptr;
  FWSBool = nullptr;
  FHCenter = FVCenter = nullptr;
  FZoom = nullptr;
  FGuts = nullptr;
  FPane = nullptr;
  FAutoFilterInfo = nullptr;
  FRefMode = nullptr;
}

void TGxSheet::Clear() {
  TBaseSection::Clear();
  ClearRecordPointers();
}

// The call is virtual, so each kind of sheet answers with the sum over its own lists.
int64_t TGxSheet::TotalSize() { return FixTotalSize(false); }

// The code name is held outside the record lists, so its size is added here. Overrides add their
// own stores on top, and the result has to match what SaveToStream writes, because sheet offsets
// are computed from it.
int64_t TGxSheet::FixTotalSize(bool) { return TBaseSection::TotalSize() + (FCodeName ? FCodeName->TotalSize() : 0); }

// The casts are unchecked: they rely on the id alone deciding the record's class, so a record made
// by hand for one of these ids must be of the class named here. When an id occurs twice, the later
// record replaces the earlier one as the cached one.
void TGxSheet::CacheRecordPointer(TBaseRecord* aRecord) {
  switch (aRecord->Id()) {
    case xlr::WINDOW2: FWindow2 = static_cast<TWindow2Record*>(aRecord); break;
    case xlr::SCL: FZoom = static_cast<TSCLRecord*>(aRecord); break;
    case xlr::HEADER: FPageHeader = static_cast<TPageHeaderRecord*>(aRecord); break;
    case xlr::FOOTER: FPageFooter = static_cast<TPageFooterRecord*>(aRecord); break;
    case xlr::PRINTGRIDLINES: FPrintGridLines = static_cast<TPrintGridLinesRecord*>(aRecord); break;
    case xlr::LEFTMARGIN: FLeftMargin = static_cast<TMarginRecord*>(aRecord); break;
    case xlr::RIGHTMARGIN: FRightMargin = static_cast<TMarginRecord*>(aRecord); break;
    case xlr::TOPMARGIN: FTopMargin = static_cast<TMarginRecord*>(aRecord); break;
    case xlr::BOTTOMMARGIN: FBottomMargin = static_cast<TMarginRecord*>(aRecord); break;
    case xlr::SETUP: FSetup = static_cast<TSetupRecord*>(aRecord); break;
    case xlr::PLS: FPrinterDriverSettings = static_cast<TPlsRecord*>(aRecord); break;
    case xlr::WSBOOL: FWSBool = static_cast<TWsBoolRecord*>(aRecord); break;
    case xlr::HCENTER: FHCenter = static_cast<TPrintCenteredRecord*>(aRecord); break;
    case xlr::VCENTER: FVCenter = static_cast<TPrintCenteredRecord*>(aRecord); break;
    case xlr::PANE: FPane = static_cast<TPaneRecord*>(aRecord); break;
    case xlr::GUTS: FGuts = static_cast<TGutsRecord*>(aRecord); break;
    case xlr::REFMODE: FRefMode = static_cast<TRefModeRecord*>(aRecord); break;
    case xlr::AUTOFILTERINFO: FAutoFilterInfo = static_cast<TAutoFilterInfoRecord*>(aRecord); break;
    default: break;
  }
}

// Copies the records that frame the section and nothing else. The lists and the cached pointers
// are left to each DoCopyTo, and the copy gets no code name from here.
void TGxSheet::CopyBaseTo(TGxSheet& aCopy) const {
  if (FBOF) aCopy.FBOF = FBOF->CopyTo();
  if (FEOF) aCopy.FEOF = FEOF->CopyTo();
}

void TGxSheet::SetSelected(bool Value) {
  if (FWindow2 != nullptr) FWindow2->SetSelected(Value);
}

void TGxSheet::SetPageHeaderFooter(TPageHeaderFooterRecord* aRecord, std::u16string_view Text) {
  if (aRecord == nullptr) return;
  // The list keeps a running size, so a text of another length must be passed on as a difference:
  // a record going from 20 to 26 bytes adapts the list by 6. This version assumes the record lies
  // in FPrintRecords; TWorkSheet overrides it because it has three lists.
  const int64_t before = aRecord->TotalSize();
  aRecord->SetText(Text);
  FPrintRecords.AdaptSize(aRecord->TotalSize() - before);
}

std::u16string TGxSheet::CodeName() const { return FCodeName ? FCodeName->SheetName() : std::u16string(); }

// Replaces the record outright, so it also works for a sheet that had no code name.
void TGxSheet::SetCodeName(std::u16string_view Value) { FCodeName = TCodeNameRecord::CreateNew(Value); }

// ---- TWorkSheet -------------------------------------------------------------

TWorkSheet::TWorkSheet(TWorkbookGlobals& aWorkbookGlobals)
    : TGxSheet(FMiscRecords1), FWorkbookGlobals(aWorkbookGlobals), FCells(aWorkbookGlobals, FColumns), FDrawing(&aWorkbookGlobals.DrawingGroup()) {}

std::unique_ptr<TWorkSheet> TWorkSheet::CreateFromData(TWorkbookGlobals& aWorkbookGlobals, TSST& SST) {
  auto sheet = std::make_unique<TWorkSheet>(aWorkbookGlobals);
  sheet->DoCreateFromData(SST);
  return sheet;
}

void TWorkSheet::ClearValues() {
  Clear();
  DoCreateFromData(FWorkbookGlobals.SST());
}

// Reads the template workbook from memory as an OLE file and loads the first sheet behind its
// globals through the same LoadFromStream that serves real files. Strings of the template's cells
// are attached to the SST passed in.
void TWorkSheet::DoCreateFromData(TSST& SST) {
  platform::TMemoryStream input(TemplateWorkbookBytes());
  TOle2File file(input);
  file.SelectStream(msg::WorkbookStreamName);
  uint8_t bytes[RecordHeaderSize];
  // LoadRecord works on a header that has already been read and leaves the next record's header in
  // its place, so the very first header, id then data size, has to be read by hand.
  file.ReadMem(bytes, RecordHeaderSize);
  TRecordHeader header{GetWord(bytes, 0), GetWord(bytes, 2)};
  // The template's globals are passed over.
  while (LoadRecord(file, header)->Id() != xlr::EOF_) {
  }
  // LoadFromStream expects the sheet's BOF to be read already and goes on with the record after
  // it.
  std::unique_ptr<TBaseRecord> first = LoadRecord(file, header);
  if (first->Id() != xlr::BOF) RaiseXls(msg::ExcelFileInvalid);
  LoadFromStream(file, header, std::move(first), SST);
}

void TWorkSheet::Clear() {
  TGxSheet::Clear();
  FMiscRecords1.Clear();
  FMiscAfterCells.Clear();
  FMiscRecords2.Clear();
  FCells.Clear();
  FColumns.Clear();
  FRanges.Clear();
  // The notes go before the drawing, since they remove shapes that the drawing owns.
  FNotes.Clear();
  FDrawing.Clear();
  FHLinks.Clear();
}

void TWorkSheet::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                std::unique_ptr<TBaseRecord> First, TSST& SST) {
  Clear();
  // Records without a store of their own go to the list that current points at: FMiscRecords1 up
  // to the first row or cell, then FMiscAfterCells, then FMiscRecords2 from WINDOW2 on. Saving
  // writes the three lists around the cells in the same order.
  TBaseRecordList* current = &FMiscRecords1;
  TFormulaLoading formulas;
  // Two records can give the default width, in either order. A DEFCOLWIDTH of 12 gives 293 * 12 =
  // 3516 and wins over STANDARDWIDTH whichever comes first. A DEFCOLWIDTH of 8 gives 2344, but a
  // STANDARDWIDTH of 3000 then replaces it, and if the 8 comes after the 3000, the 3000 stays.
  uint16_t defColWidth = kDefaultColumnChars;
  bool standardWidthUsed = false;
  for (;;) {
    std::unique_ptr<TBaseRecord> record = LoadRecord(DataStream, RecordHeader);
    const uint16_t recordId = record->Id();
    // The switch comes before the record is stored, so WINDOW2 itself becomes the first item of
    // FMiscRecords2. AddZoomRecord and SetPaneRecord count on that when they insert at index 1.
    if (recordId == xlr::WINDOW2) current = &FMiscRecords2;
    // Handing the unique_ptr on to a list later does not move the record itself, so the address
    // cached here still fits it there.
    CacheRecordPointer(record.get());
    if (recordId == xlr::BOF) RaiseXls(msg::ExcelFileInvalid);
    // The width and height records are only read here. They carry on down the loop and are stored
    // in the current list, so they are written back as they came.
    if (recordId == xlr::DEFCOLWIDTH) {
      const uint16_t width = static_cast<TDefColWidthRecord&>(*record).Width();
      if (!standardWidthUsed || width != kDefaultColumnChars) {
        defColWidth = width;
        FDefColWidth = kDefaultColumnUnitsPerChar * width;
      }
    } else if (recordId == xlr::STANDARDWIDTH && defColWidth == kDefaultColumnChars) {
      FDefColWidth = static_cast<TStandardWidthRecord&>(*record).Width();
      standardWidthUsed = true;
    } else if (recordId == xlr::DEFAULTROWHEIGHT) {
      FDefRowHeight = static_cast<TDefRowHeightRecord&>(*record).Height();
    }

    if (recordId == xlr::EOF_) {
      FEOF = std::move(record);
      break;
    }
    if (dynamic_cast<TIgnoreRecord*>(record.get()) != nullptr) continue;
    // Only the values are kept. The cell store writes a DIMENSIONS record of its own, so storing
    // this one as well would put two in the file.
    if (recordId == xlr::DIMENSIONS) {
      FOriginalDimensions = static_cast<TDimensionsRecord&>(*record).Dim();
      continue;
    }
    if (recordId == xlr::COLINFO) {
      FColumns.AddRecord(RecordAs<TColInfoRecord>(record));
      continue;
    }
    if (recordId == xlr::CODENAME) {
      FCodeName = RecordAs<TCodeNameRecord>(record);
      continue;
    }
    // The drawing gets the stream and the header because it goes on reading the records that
    // belong to it, and leaves the header at the first one that does not.
    if (recordId == MsoDrawingId) {
      FDrawing.LoadFromStream(DataStream, RecordHeader, std::move(record), &SST);
      continue;
    }
    if (recordId == xlr::HLINK) {
      FHLinks.Add(RecordAs<THLinkRecord>(record));
      continue;
    }
    // The reader lets a tip through only right after its link.
    if (recordId == xlr::HLINKTOOLTIP) {
      FHLinks.Items(FHLinks.Count() - 1)->AddHint(RecordAs<TScreenTipRecord>(record));
      continue;
    }
    if (recordId == xlr::NOTE) {
      FNotes.AddRecord(RecordAs<TNoteRecord>(record));
      continue;
    }
    // Merged cells and conditional formats share FRanges in file order, which is why the merge
    // methods below pick out TMergedCells by dynamic_cast. MERGECELLS is complete in itself, while
    // CONDFMT needs the stream to read the rules that follow it.
    if (recordId == xlr::MERGECELLS) {
      auto merged = std::make_unique<TMergedCells>();
      merged->LoadFromStream(std::move(record));
      FRanges.Add(std::move(merged));
      continue;
    }
    if (recordId == xlr::CONDFMT) {
      auto format = std::make_unique<TCondFmt>();
      format->LoadFromStream(DataStream, RecordHeader, std::move(record));
      FRanges.Add(std::move(format));
      continue;
    }
    // These records complete a formula cell read earlier. CellLoaded, called below for each single
    // cell, is how the loader learns which cell that is.
    if (TFormulaLoading::BelongsToFormula(recordId)) {
      formulas.Take(std::move(record));
      continue;
    }
    auto* multiple = dynamic_cast<TMultipleValueRecord*>(record.get());
    auto* row = dynamic_cast<TRowRecord*>(record.get());
    auto* cell = dynamic_cast<TCellRecord*>(record.get());
    // The values are taken over into the cell store, and the record itself is freed at the end of
    // this round.
    if (multiple != nullptr) FCells.AddMultipleCells(*multiple);
    else if (row != nullptr) FCells.AddRow(RecordAs<TRowRecord>(record));
    else if (cell != nullptr) {
      if (auto* label = dynamic_cast<TLabelSSTRecord*>(cell)) label->AttachToSST(&SST);
      formulas.CellLoaded(cell);
      // The row is read in a statement of its own because the order in which arguments are
      // evaluated is unspecified, and RecordAs gives the record away.
      const int32_t cellRow = cell->Row();
      FCells.AddCell(RecordAs<TCellRecord>(record), cellRow);
    } else {
      // The continue skips the list switch below, so a settings record leaves current alone; only
      // a row or cell record gets that far.
      current->Add(std::move(record));
      continue;
    }
    // Records the engine does not model that follow the cells keep their
    // place after them.
    if (current == &FMiscRecords1) current = &FMiscAfterCells;
  }
  // These steps need the whole sheet. Shared formulas are spread over cells that may come later in
  // the file, notes are linked to shapes of the finished drawing, and the object coordinates are
  // worked out from the final column widths and row heights.
  formulas.ExpandSharedFormulas(FCells.CellList());
  FCells.FixRows();
  FNotes.FixDwgIds(FDrawing);
  TWorkSheetSizes sizes(*this);
  FDrawing.SaveObjectCoords(&sizes);
  // Stored last, so a load that raises on the way never gets to set the BOF.
  FBOF = std::move(First);
}

// Must add up the same parts that SaveToStream writes. A store added to one and not to the other
// would shift the offsets of the sheets after this one.
int64_t TWorkSheet::FixTotalSize(bool NeedsRecalc) {
  return TGxSheet::FixTotalSize(NeedsRecalc) + FMiscRecords1.TotalSize() + FColumns.TotalSize() +
         FCells.TotalSize() + FMiscAfterCells.TotalSize() + FDrawing.TotalSize() + FNotes.TotalSize() +
         FMiscRecords2.TotalSize() + FRanges.TotalSize() + FHLinks.TotalSize();
}

void TWorkSheet::SaveToStream(TOle2File& DataStream) {
  CheckLoaded();
  FBOF->SaveToStream(DataStream);
  // The outline levels are brought up to date before any list is written, as the GUTS record is
  // one of the records in them.
  TSheetOutline(*this).RecalcMarkedGuts();
  FMiscRecords1.SaveToStream(DataStream);
  FColumns.SaveToStream(DataStream);
  FCells.SaveToStream(DataStream);
  FMiscAfterCells.SaveToStream(DataStream);
  FDrawing.SaveToStream(DataStream);
  FNotes.SaveToStream(DataStream);
  FMiscRecords2.SaveToStream(DataStream);
  FRanges.SaveToStream(DataStream);
  FHLinks.SaveToStream(DataStream);
  if (FCodeName) FCodeName->SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

namespace {

// Corners given in any order name the same rectangle.
void OrderCorners(int32_t& FirstRow, int32_t& FirstCol, int32_t& LastRow, int32_t& LastCol) {
  if (LastRow < FirstRow) std::swap(FirstRow, LastRow);
  if (LastCol < FirstCol) std::swap(FirstCol, LastCol);
}

}  // namespace

void TWorkSheet::MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  OrderCorners(FirstRow, FirstCol, LastRow, LastCol);
  // Growing over one rectangle may reach another one: repeat until the
  // rectangle stops changing.
  TMergedCells* last = nullptr;
  // Example with two merged-cells records: the first holds rows 3-4 of column 1, the second rows
  // 1-3 of column 2, and row 1, columns 1-2 is to be merged. Pass one misses the first record and
  // grows over the second to rows 1-3; pass two now meets the first and grows to rows 1-4; pass
  // three changes nothing and ends the loop.
  for (;;) {
    const int32_t r1 = FirstRow, c1 = FirstCol, r2 = LastRow, c2 = LastCol;
    for (int32_t i = 0; i < FRanges.Count(); ++i)
      if (auto* merged = dynamic_cast<TMergedCells*>(FRanges.Item(i))) {
        merged->PreMerge(FirstRow, FirstCol, LastRow, LastCol);
        last = merged;
      }
    if (r1 == FirstRow && c1 == FirstCol && r2 == LastRow && c2 == LastCol) break;
  }
  // The rectangle joins the last merged-cells record of the sheet; a new record is made only when
  // there is none.
  if (last == nullptr) {
    auto merged = std::make_unique<TMergedCells>();
    last = merged.get();
    FRanges.Add(std::move(merged));
  }
  last->MergeCells(FirstRow, FirstCol, LastRow, LastCol);
}

void TWorkSheet::UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  OrderCorners(FirstRow, FirstCol, LastRow, LastCol);
  for (int32_t i = 0; i < FRanges.Count(); ++i)
    if (auto* merged = dynamic_cast<TMergedCells*>(FRanges.Item(i)))
      merged->UnMergeCells(FirstRow, FirstCol, LastRow, LastCol);
}

bool TWorkSheet::CellMergedBounds(int32_t aRow, int32_t aCol, TXlsCellRange& CellBounds) const {
  for (int32_t i = 0; i < FRanges.Count(); ++i)
    if (const auto* merged = dynamic_cast<const TMergedCells*>(FRanges.Item(i)))
      if (merged->CheckCell(aRow, aCol, CellBounds)) return true;
  return false;
}

int32_t TWorkSheet::CellMergedListCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < FRanges.Count(); ++i)
    if (const auto* merged = dynamic_cast<const TMergedCells*>(FRanges.Item(i))) count += merged->MergedCount();
  return count;
}

TXlsCellRange TWorkSheet::CellMergedList(int32_t Index) const {
  // Index is made relative to each record in turn. With records of 3 and 2 rectangles, index 4 is
  // not below 3, becomes 1, and gives the second rectangle of the second record. A negative index
  // never enters the loop.
  for (int32_t i = 0; i < FRanges.Count() && Index >= 0; ++i)
    if (const auto* merged = dynamic_cast<const TMergedCells*>(FRanges.Item(i))) {
      if (Index < merged->MergedCount()) return merged->MergedCell(Index);
      Index -= merged->MergedCount();
    }
  return {};
}

void TWorkSheet::AddZoomRecord() {
  // There is no test for a zoom record already present, so call this only while Zoom() is null.
  if (FMiscRecords2.Count() <= kAfterWindow2) return;
  std::unique_ptr<TSCLRecord> zoom = TSCLRecord::CreateFromData(kFullZoom);
  FZoom = zoom.get();
  FMiscRecords2.Insert(kAfterWindow2, std::move(zoom));
}

void TWorkSheet::SetPaneRecord(bool Present) {
  if (Present) {
    // An existing pane is left as it is, so asking twice does not reset its fields. A new one
    // starts with all its data zero.
    if (FPane != nullptr || FMiscRecords2.Count() <= kAfterWindow2) return;
    auto pane = std::make_unique<TPaneRecord>(xlr::PANE, std::vector<uint8_t>(kPaneDataSize, 0));
    FPane = pane.get();
    FMiscRecords2.Insert(kAfterWindow2, std::move(pane));
    return;
  }
  if (FPane == nullptr) return;
  // The pane is looked up by address, since loading may have put it in any of the three lists.
  // Delete frees the record, so FPane is cleared right after.
  if (TBaseRecordList* list = ListOf(FPane))
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->Items(i) == FPane) {
        list->Delete(i);
        break;
      }
  FPane = nullptr;
}

void TWorkSheet::SetPageHeaderFooter(TPageHeaderFooterRecord* aRecord, std::u16string_view Text) {
  if (aRecord == nullptr) return;
  // A header or footer read from a file may lie in any of the three lists, and the size difference
  // must go to the one that holds it, not simply to FPrintRecords.
  TBaseRecordList* list = ListOf(aRecord);
  const int64_t before = aRecord->TotalSize();
  aRecord->SetText(Text);
  if (list != nullptr) list->AdaptSize(aRecord->TotalSize() - before);
}

TBaseRecordList* TWorkSheet::ListOf(const TBaseRecord* aRecord) {
  for (TBaseRecordList* list : {&FMiscRecords1, &FMiscAfterCells, &FMiscRecords2})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->Items(i) == aRecord) return list;
  return nullptr;
}

int64_t TWorkSheet::TotalRangeSize(int32_t, const TXlsCellRange& CellRange) {
  // The base version is named explicitly: the virtual FixTotalSize would add the full worksheet.
  // The parts here must stay the same as those SaveRangeToStream writes.
  return TGxSheet::FixTotalSize(false) + FMiscRecords1.TotalSize() + FColumns.TotalRangeSize(CellRange) +
         FCells.TotalRangeSize(CellRange) + FMiscRecords2.TotalSize() + FRanges.TotalRangeSize(CellRange) +
         FHLinks.TotalRangeSize(CellRange);
}

void TWorkSheet::SaveRangeToStream(TOle2File& DataStream, int32_t, const TXlsCellRange& CellRange) {
  CheckLoaded();
  FBOF->SaveToStream(DataStream);
  TSheetOutline(*this).RecalcMarkedGuts();
  FMiscRecords1.SaveToStream(DataStream);
  FColumns.SaveRangeToStream(DataStream, CellRange);
  FCells.SaveRangeToStream(DataStream, CellRange);
  FMiscRecords2.SaveToStream(DataStream);
  FRanges.SaveRangeToStream(DataStream, CellRange);
  FHLinks.SaveRangeToStream(DataStream, CellRange);
  if (FCodeName) FCodeName->SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

// Finds the settings records again after the lists were copied, going through the lists in file
// order so that the last of two records with one id wins, as it does when loading.
void TWorkSheet::FixCachePointers() {
  ClearRecordPointers();
  for (TBaseRecordList* list : {&FMiscRecords1, &FMiscAfterCells, &FMiscRecords2})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (TBaseRecord* record = list->Items(i)) CacheRecordPointer(record);
}

std::unique_ptr<TGxSheet> TWorkSheet::DoCopyTo() const {
  auto copy = std::make_unique<TWorkSheet>(FWorkbookGlobals);
  CopyBaseTo(*copy);
  copy->FMiscRecords1.CopyFrom(&FMiscRecords1);
  copy->FMiscAfterCells.CopyFrom(&FMiscAfterCells);
  copy->FMiscRecords2.CopyFrom(&FMiscRecords2);
  copy->FColumns.CopyFrom(FColumns);
  copy->FCells.CopyFrom(FCells);
  copy->FRanges.CopyFrom(FRanges);
  // The copy's drawing takes a drawing id and shape ids of its own; its
  // notes are re-linked at once, as until then they share this sheet's
  // shapes.
  copy->FDrawing.CopyFrom(FDrawing, nullptr);
  copy->FNotes.CopyFrom(FNotes);
  copy->FNotes.FixDwgIds(copy->FDrawing);
  copy->FHLinks.CopyFrom(FHLinks);
  // The default sizes are worked out only while loading, so a copy has to be given the results;
  // the copied records alone would leave it with the initial values.
  copy->FDefColWidth = FDefColWidth;
  copy->FDefRowHeight = FDefRowHeight;
  copy->FOriginalDimensions = FOriginalDimensions;
  // Comes after the three lists are filled, so that the copy's pointers lead to its own records
  // and not to this sheet's.
  copy->FixCachePointers();
  return copy;
}

// ---- TGxUnsupportedSheet ----------------------------------------------------

void TGxUnsupportedSheet::Clear() {
  TGxSheet::Clear();
  FRecords.Clear();
}

void TGxUnsupportedSheet::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                         std::unique_ptr<TBaseRecord> First, TSST& SST) {
  Clear();
  // Sections nested in this one (an embedded chart) end with EOFs of their own.
  int32_t depth = 0;
  // A formula writes its ARRAY, TABLE and text result right after itself,
  // so they are handed to it: kept as records of their own, they would be
  // written twice or out of the order a loader takes. A SHRFMLA stays
  // where it was, and so does the STRING after it, which then carries the
  // formula's text in place of the formula.
  TFormulaRecord* formula = nullptr;
  for (;;) {
    std::unique_ptr<TBaseRecord> record = LoadRecord(DataStream, RecordHeader);
    // Only records of the sheet's own level are cached. A nested chart has its own SETUP or
    // HEADER, which would otherwise take the place of the sheet's.
    if (depth == 0) CacheRecordPointer(record.get());
    if (record->Id() == xlr::BOF) ++depth;
    // The test uses the depth before it is lowered. Inside one nested section an EOF finds 1,
    // lowers it to 0 and is stored like any other record; the next EOF finds 0 and ends the sheet.
    if (record->Id() == xlr::EOF_ && depth-- == 0) {
      FEOF = std::move(record);
      break;
    }
    // The formula is already in FRecords, so whatever it gains or loses here must be passed on to
    // the list's size. After an attached record the same formula stays open, so an ARRAY and a
    // text result can both reach it.
    if (formula != nullptr) {
      const int32_t before = formula->TotalSize();
      const bool attached = TFormulaLoading::Attach(*formula, record);
      // A shared formula's text stays in the STRING record kept after the SHRFMLA, so the formula
      // gives up its own copy; otherwise the text would be written twice. The test on attached
      // comes first because an attached record has been given away.
      if (!attached && record->Id() == xlr::SHRFMLA && VarIsText(formula->GetValue())) formula->SetFormulaValue({});
      FRecords.AdaptSize(formula->TotalSize() - before);
      if (attached) continue;
    }
    // Anything but a formula sets this to null, so a STRING after a SHRFMLA finds no open formula
    // and is stored as a record of its own.
    formula = dynamic_cast<TFormulaRecord*>(record.get());
    // A shared-string cell is written back through the string table, even
    // in a section kept as read.
    if (auto* label = dynamic_cast<TLabelSSTRecord*>(record.get())) label->AttachToSST(&SST);
    // A nested section's code name keeps its place among the records; the sheet's own is taken out
    // and written just before the EOF.
    if (record->Id() == xlr::CODENAME && depth == 0) FCodeName = RecordAs<TCodeNameRecord>(record);
    else FRecords.Add(std::move(record));
  }
  FBOF = std::move(First);
}

int64_t TGxUnsupportedSheet::FixTotalSize(bool NeedsRecalc) {
  return TGxSheet::FixTotalSize(NeedsRecalc) + FRecords.TotalSize();
}

void TGxUnsupportedSheet::SaveToStream(TOle2File& DataStream) {
  CheckLoaded();
  FBOF->SaveToStream(DataStream);
  FRecords.SaveToStream(DataStream);
  if (FCodeName) FCodeName->SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

std::unique_ptr<TGxSheet> TGxUnsupportedSheet::DoCopyTo() const {
  auto copy = std::make_unique<TGxUnsupportedSheet>();
  CopyBaseTo(*copy);
  copy->FRecords.CopyFrom(&FRecords);
  copy->FixCachePointers();
  return copy;
}

// Follows the same depth rule as loading. The sheet's own BOF and EOF are not in FRecords, so the
// ones met here belong to nested sections and the depth returns to 0 after each.
void TGxUnsupportedSheet::FixCachePointers() {
  ClearRecordPointers();
  int32_t depth = 0;
  for (int32_t i = 0; i < FRecords.Count(); ++i) {
    TBaseRecord* record = FRecords.Items(i);
    if (record == nullptr) continue;
    if (depth == 0) CacheRecordPointer(record);
    if (record->Id() == xlr::BOF) ++depth;
    if (record->Id() == xlr::EOF_) --depth;
  }
}

}  // namespace qm::gridxls
