// TGxChart: a chart sheet, kept record by record in file order with its
// nested BEGIN/END blocks, whose series formulas follow the rows, columns
// and sheets they name.
#pragma once

#include <memory>

#include "gridxls/chart_records.h"
#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TGxChart final : public TGxSheet {
 public:
  // A chart sheet of a workbook, or a chart embedded in a worksheet's
  // drawing: neither needs the workbook's globals.
  TGxChart() : TGxSheet(FChartRecords) {}

  void Clear() override;
  int64_t FixTotalSize(bool NeedsRecalc) override;
  // A BOF inside the chart raises "Error reading Excel records. File
  // invalid"; CONTINUE records after the chart's EOF are kept apart and
  // not written.
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                      TSST& SST) override;
  void SaveToStream(TOle2File& DataStream) override;
  // A chart is written whole.
  int64_t TotalRangeSize(int32_t, const TXlsCellRange&) override { return FixTotalSize(false); }
  void SaveRangeToStream(TOle2File& DataStream, int32_t, const TXlsCellRange&) override { SaveToStream(DataStream); }

  // Appends a zoom record (100 %) to the chart's records.
  void AddZoomRecord() override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo) override;
  void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset);
  void ArrangeCopySheet(const TSheetInfo& SheetInfo) override;
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) override;

  TChartRecordList& ChartRecords() { return FChartRecords; }
  // The CONTINUE records that followed the chart's EOF, handed over: they
  // carry drawing bytes of the sheet that embeds the chart.
  std::unique_ptr<TBaseRecord> TakeRemainingData() { return std::move(RemainingData); }
  const TDimensionsRec& OriginalDimensions() const { return FOriginalDimensions; }

 protected:
  std::unique_ptr<TGxSheet> DoCopyTo() const override;

 private:
  void LoadBlock(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST& SST, int32_t Depth);
  void FixCachePointers();

  TChartRecordList FChartRecords;
  std::unique_ptr<TBaseRecord> RemainingData;
  TDimensionsRec FOriginalDimensions;
};

}  // namespace qm::gridxls
