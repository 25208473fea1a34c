// The records of a chart substream that the engine tells apart: BEGIN and
// END, which nest the chart's blocks, and BRAI, whose formula names the
// cells that hold a series' values, categories or title. The chart record
// list passes row, column and sheet changes to its BRAI records, so that a
// chart keeps pointing at its data.
#pragma once

#include <cstdint>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/record_lists.h"
#include "gridxls/sheet_info.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t CHART_BEGIN = 0x1033;
inline constexpr uint16_t CHART_END = 0x1034;
inline constexpr uint16_t BRAI = 0x1051;
}  // namespace xlr

class TChartRecord : public TRecordKind<TChartRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TBeginRecord final : public TRecordKind<TBeginRecord, TChartRecord> {
 public:
  using TRecordKind::TRecordKind;
};

class TEndRecord final : public TRecordKind<TEndRecord, TChartRecord> {
 public:
  using TRecordKind::TRecordKind;
};

// A BRAI: Flags (offset 0), the formula's token length FLen (offset 6) and
// the tokens from offset 8. A series given by values has no formula and
// never changes; nor does one whose length runs past the record.
class TChartAIRecord final : public TRecordKind<TChartAIRecord, TChartRecord> {
 public:
  TChartAIRecord(uint16_t aId, std::vector<uint8_t> aData);

  uint16_t Flags() const { return FFlags; }
  uint16_t FLen() const { return FFLen; }
  // A token the formula cannot hold raises "Error in Chart formula. Token
  // Id: 0x%2x"; the formula is then as it was.
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset);
  void ArrangeCopySheet(const TSheetInfo& SheetInfo);
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames);

 private:
  bool HasFormula() const;

  uint16_t FFlags = 0;
  uint16_t FFLen = 0;
};

// A chart's records in file order.
class TChartRecordList final : public TBaseRecordList {
 public:
  // The list's BRAI records, in order; a record deleted from the list is
  // no longer among them.
  std::vector<TChartAIRecord*> AICache() const;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset);
  void ArrangeCopySheet(const TSheetInfo& SheetInfo);
  void ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames);
};

}  // namespace qm::gridxls
