// Chart series formulas following the cells they name.
#include "gridxls/chart_records.h"

#include "gridxls/biff_fields.h"
#include "gridxls/formula_token_shift.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps the formulas of a chart's series in step with changes to rows, columns, sheets and defined
// names. The record list picks out its BRAI records and passes each change to them in file order.
// A record with a usable formula hands its own data and the bounds of its tokens to the shared
// token routines; the others return at once. A token those routines cannot handle comes back as a
// chart formula error that carries the token id.
constexpr int32_t kFLenPos = 6;
constexpr int32_t kTokensPos = 8;

template <class TShift>
void ShiftOrRaise(TShift Shift) {
  try {
    Shift();
  } catch (const ETokenException& e) {
    RaiseXls(msg::BadChartFormula, {int64_t{e.Token()}});
  }
}

}  // namespace

// The length checks let a short record load: one of 5 bytes gets its flags but keeps FFLen at 0,
// so HasFormula turns it down before a token is read.
TChartAIRecord::TChartAIRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  if (DataSize() >= 2) FFlags = GetWord(Data(), 0);
  if (DataSize() >= kTokensPos) FFLen = GetWord(Data(), kFLenPos);
}

// With FFLen 7 the tokens end at 8 + 7 = 15, so 15 bytes of data pass and 14 do not.
bool TChartAIRecord::HasFormula() const { return FFLen != 0 && kTokensPos + FFLen <= DataSize(); }

void TChartAIRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                              const TSheetInfo& SheetInfo) {
  if (!HasFormula()) return;
  ShiftOrRaise([&] {
    ArrangeTokensInsertRowsAndCols(Data(), kTokensPos, kTokensPos + FFLen, false, SheetInfo, aRowPos, aRowCount, 0,
                                   aColPos, aColCount, 0);
  });
}

void TChartAIRecord::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  if (!HasFormula()) return;
  TSheetInfo copyInfo;
  copyInfo.InsSheet = -1;
  copyInfo.FormulaSheet = -1;
  ShiftOrRaise([&] {
    // Positions and counts are all 0, so this call inserts nothing and the move comes from the two
    // offsets alone.
    ArrangeTokensInsertRowsAndCols(Data(), kTokensPos, kTokensPos + FFLen, false, copyInfo, 0, 0, RowOffset, 0, 0,
                                   ColOffset);
  });
}

void TChartAIRecord::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  if (!HasFormula()) return;
  ShiftOrRaise([&] { ArrangeTokensSheet(Data(), kTokensPos, kTokensPos + FFLen, SheetInfo); });
}

void TChartAIRecord::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  if (!HasFormula()) return;
  ShiftOrRaise([&] { ArrangeTokensDeletedNames(Data(), kTokensPos, kTokensPos + FFLen, DeletedNames); });
}

// Built afresh on each call; the pointers are not owned and hold only while the list keeps those
// records.
std::vector<TChartAIRecord*> TChartRecordList::AICache() const {
  std::vector<TChartAIRecord*> cache;
  for (int32_t i = 0; i < Count(); ++i)
    if (auto* ai = dynamic_cast<TChartAIRecord*>(Items(i))) cache.push_back(ai);
  return cache;
}

void TChartRecordList::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                int32_t aColCount, const TSheetInfo& SheetInfo) {
  for (TChartAIRecord* ai : AICache()) ai->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TChartRecordList::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  for (TChartAIRecord* ai : AICache()) ai->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

void TChartRecordList::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  for (TChartAIRecord* ai : AICache()) ai->ArrangeCopySheet(SheetInfo);
}

void TChartRecordList::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  for (TChartAIRecord* ai : AICache()) ai->ArrangeDeletedNames(DeletedNames);
}

}  // namespace qm::gridxls
