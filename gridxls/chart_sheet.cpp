// Chart sheets loaded block by block, written back in file order, and
// their series moved with the cells they name.
#include "gridxls/chart_sheet.h"

#include "gridxls/label_records.h"
#include "gridxls/record_factory.h"
#include "gridxls/setting_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// Loads, saves, copies and adjusts a chart whose body is one flat record list, BEGIN and END
// included, with BOF, EOF and code name held outside it. Loading clears the sheet, goes one call
// deeper at each BEGIN and stops at the EOF; saving writes the outer parts around the list. The
// base class holds plain pointers to records the list owns, so they are collected during loading
// and again after a copy. Changes to cells, sheets and names go straight to the list.
void TGxChart::Clear() {
  TGxSheet::Clear();
  FChartRecords.Clear();
  RemainingData.reset();
}

void TGxChart::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                              TSST& SST) {
  Clear();
  LoadBlock(DataStream, RecordHeader, SST, 0);
  // Taken over last, so a load that raises does not get as far as storing the BOF.
  FBOF = std::move(First);
}

// Reads records up to the END of the current block, or to the EOF. For BEGIN BEGIN END END, Depth
// runs 0, 1, 2 and back to 0.
void TGxChart::LoadBlock(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST& SST, int32_t Depth) {
  for (;;) {
    std::unique_ptr<TBaseRecord> record = LoadRecord(DataStream, RecordHeader);
    const uint16_t id = record->Id();
    if (Depth == 0) CacheRecordPointer(record.get());
    if (id == xlr::BOF) RaiseXls(msg::ExcelFileInvalid);
    if (auto* label = dynamic_cast<TLabelSSTRecord*>(record.get())) label->AttachToSST(&SST);
    if (dynamic_cast<TIgnoreRecord*>(record.get()) != nullptr) continue;
    if (id == xlr::DIMENSIONS) {
      FOriginalDimensions = static_cast<TDimensionsRecord&>(*record).Dim();
      continue;
    }
    if (id == xlr::EOF_) {
      // CONTINUE records after a chart's EOF carry drawing bytes of the
      // sheet that embeds the chart, not the chart's own.
      if (record->Continue() != nullptr) {
        // The chain belongs to the EOF record, so it is copied out before a bare EOF takes that
        // record's place; otherwise SaveToStream would write it after the chart.
        RemainingData = record->Continue()->CopyTo();
        record = std::make_unique<TEOFRecord>(xlr::EOF_, std::vector<uint8_t>{});
      }
      FEOF = std::move(record);
      return;
    }
    if (id == xlr::CODENAME) {
      FCodeName = RecordAs<TCodeNameRecord>(record);
      continue;
    }
    FChartRecords.Add(std::move(record));
    // The record has been moved into the list by now, so the tests use the id read earlier. The
    // nested call stores the matching END itself.
    if (id == xlr::CHART_BEGIN) LoadBlock(DataStream, RecordHeader, SST, Depth + 1);
    if (id == xlr::CHART_END && Depth > 0) return;
    // An EOF met inside a block ends the nested call; this test then makes each outer level return
    // instead of reading past the chart.
    if (FEOF) return;
  }
}

int64_t TGxChart::FixTotalSize(bool NeedsRecalc) {
  return TGxSheet::FixTotalSize(NeedsRecalc) + FChartRecords.TotalSize();
}

void TGxChart::SaveToStream(TOle2File& DataStream) {
  // Must come first, since FBOF and FEOF are used below without a test.
  CheckLoaded();
  FBOF->SaveToStream(DataStream);
  FChartRecords.SaveToStream(DataStream);
  if (FCodeName) FCodeName->SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

void TGxChart::AddZoomRecord() {
  std::unique_ptr<TSCLRecord> zoom = TSCLRecord::CreateFromData(kFullZoom);
  // The pointer is taken before the move, after which the list owns the record.
  FZoom = zoom.get();
  FChartRecords.Add(std::move(zoom));
}

void TGxChart::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo) {
  FChartRecords.ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TGxChart::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  FChartRecords.ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

void TGxChart::ArrangeCopySheet(const TSheetInfo& SheetInfo) { FChartRecords.ArrangeCopySheet(SheetInfo); }
void TGxChart::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  FChartRecords.ArrangeDeletedNames(DeletedNames);
}

void TGxChart::FixCachePointers() {
  ClearRecordPointers();
  for (int32_t i = 0; i < FChartRecords.Count(); ++i) CacheRecordPointer(FChartRecords.Items(i));
}

std::unique_ptr<TGxSheet> TGxChart::DoCopyTo() const {
  auto copy = std::make_unique<TGxChart>();
  CopyBaseTo(*copy);
  copy->FChartRecords.CopyFrom(&FChartRecords);
  copy->FOriginalDimensions = FOriginalDimensions;
  // Has to follow CopyFrom: the copied records are new objects, and the copy's pointers must lead
  // to them and not to the source's.
  copy->FixCachePointers();
  return copy;
}

}  // namespace qm::gridxls
