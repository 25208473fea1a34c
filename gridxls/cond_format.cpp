// Conditional formats loaded with their rules, written back, and moved
// with the rows and columns of their sheet.
#include "gridxls/cond_format.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/formula_token_shift.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_factory.h"
#include "gridxls/record_readers.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Holds one conditional format as a list of rectangles, the range that bounds them and its rules,
// and turns it to and from CONDFMT and CF records. Loading takes the header and rectangles first
// and then as many rules as the header counts; saving may cut the rectangles into several records
// and repeats the rules after each. Changes to rows and columns touch three things that have to
// stay in step: the rectangles, moved through the base class and the range list, the bounding
// range, and the formulas inside the rules' data.
constexpr int32_t kRangesPerRecord = 513;
// The bytes ahead of the rectangle list: rule count, flag and four bounding indexes, six words of
// 2 bytes.
constexpr uint16_t kOtherDataLen = 12;
// Kind and comparison take one byte each and the two formula lengths two bytes each.
constexpr int32_t kRuleHeaderSize = 6;
constexpr int32_t kAllRangePos = 4;
constexpr int32_t kRangesPos = 12;
constexpr int32_t kRangeBytes = 8;

// The bounding index on one axis after Count inserted at Pos: the first
// moves when it lies at or after Pos, the last always, each kept on the
// sheet and the last never before the first.
void MoveBounds(uint16_t& First, uint16_t& Last, int32_t Pos, int32_t Count, int32_t Limit) {
  // Inserting 3 at 7 turns 5..9 into 5..12, and inserting 3 at 4 turns it into 8..12. A negative
  // Count stands for a deletion: -4 at 6 turns 8..12 into 6..8, with the first index held at Pos.
  if (Last < Pos) return;
  if (First >= Pos) First = static_cast<uint16_t>(std::clamp(First + Count, Pos, Limit));
  Last = static_cast<uint16_t>(std::clamp(Last + Count, static_cast<int32_t>(First), Limit));
}

}  // namespace

// ---- TCFRecord ----------------------------------------------------------------

TCFRecord::TCFRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // The size test has to come first, because Cce1 and Cce2 read bytes 2 to 5 of the data.
  if (DataSize() < kRuleHeaderSize || kRuleHeaderSize + Cce1() + Cce2() > DataSize())
    RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

uint16_t TCFRecord::Cce1() const { return GetWord(Data(), 2); }
uint16_t TCFRecord::Cce2() const { return GetWord(Data(), 4); }

void TCFRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                         const TSheetInfo& SheetInfo) {
  // The formulas are found from the end of the data, so the formatting block before them need not
  // be understood. With 40 data bytes, Cce1 5 and Cce2 3, the second formula starts at 37 and the
  // first at 32.
  const int32_t formula2 = DataSize() - Cce2();
  const int32_t formula1 = formula2 - Cce1();
  try {
    // A length of 0 means the rule lacks that formula, and there are no tokens to walk.
    if (Cce1() != 0)
      ArrangeTokensInsertRowsAndCols(Data(), formula1, formula2, true, SheetInfo, aRowPos, aRowCount, 0, aColPos,
                                     aColCount, 0);
    if (Cce2() != 0)
      ArrangeTokensInsertRowsAndCols(Data(), formula2, DataSize(), true, SheetInfo, aRowPos, aRowCount, 0, aColPos,
                                     aColCount, 0);
  } catch (const ETokenException& e) {
    // Callers get the library's own error, carrying the token's id, in place of the token
    // exception.
    RaiseXls(msg::BadConditionalFormatToken, {int64_t{e.Token()}});
  }
}

// ---- TCFRecordList ------------------------------------------------------------

int64_t TCFRecordList::TotalSize() const {
  int64_t total = 0;
  for (const auto& rule : Entries()) total += rule->TotalSize();
  return total;
}

void TCFRecordList::SaveToStream(TOle2File& DataStream) const {
  for (const auto& rule : Entries()) rule->SaveToStream(DataStream);
}

void TCFRecordList::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                             const TSheetInfo& SheetInfo) {
  for (const auto& rule : Entries()) rule->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

// ---- TCondFmt -----------------------------------------------------------------

TCondFmt::TCondFmt() : TRangeEntry(std::make_unique<TRangeValuesList>(kRangesPerRecord, kOtherDataLen)) {}

void TCondFmt::Clear() {
  RangeValuesList->Clear();
  CFs.Clear();
  Flag = 0;
  AllRange = {};
}

std::unique_ptr<TRangeEntry> TCondFmt::DoCopyTo() const {
  // The copy shares nothing with this entry: rectangles and rules are duplicated, so either can be
  // moved or changed alone.
  auto copy = std::make_unique<TCondFmt>();
  copy->RangeValuesList->CopyFrom(*RangeValuesList);
  copy->Flag = Flag;
  copy->AllRange = AllRange;
  for (int32_t i = 0; i < CFs.Count(); ++i) {
    std::unique_ptr<TBaseRecord> ruleCopy = CFs.Item(i)->CopyTo();
    copy->CFs.Add(RecordAs<TCFRecord>(ruleCopy));
  }
  return copy;
}

void TCondFmt::LoadHeader(const TBaseRecord& First) {
  // An entry may be loaded again, so the old rectangles and rules must go before new ones are
  // taken in.
  Clear();
  const TBaseRecord* record = &First;
  int32_t pos = 0;
  uint8_t head[kRangesPos];
  ReadRecordData(record, pos, kRangesPos, head);
  Flag = GetWord(head, 2);
  AllRange = {GetWord(head, kAllRangePos), GetWord(head, kAllRangePos + 2), GetWord(head, kAllRangePos + 4),
              GetWord(head, kAllRangePos + 6)};
  // Starts again from the first record, at the byte where the header's 12 bytes end.
  RangeValuesList->Load(First, kRangesPos);
}

void TCondFmt::LoadFromStream(std::unique_ptr<TBaseRecord> First) {
  LoadHeader(*First);
  if (GetWord(First->Data(), 0) != 0) RaiseXls(msg::InvalidConditionalFormat);
}

void TCondFmt::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First) {
  LoadHeader(*First);
  // The first word of the CONDFMT says how many CF records follow, and exactly that many are taken
  // from the stream.
  const int32_t rules = GetWord(First->Data(), 0);
  for (int32_t i = 0; i < rules; ++i) {
    std::unique_ptr<TBaseRecord> record = LoadRecord(DataStream, RecordHeader);
    // The rules read before the wrong record stay in the list when this raises.
    if (record->Id() != xlr::CF) RaiseXls(msg::InvalidConditionalFormat);
    CFs.Add(RecordAs<TCFRecord>(record));
  }
}

void TCondFmt::WriteRecords(TOle2File& DataStream, int32_t aCount, const TXlsCellRange* CellRange) const {
  // aCount is the number of rectangles to be written, which for a range save is only those counted
  // inside it; the number and size of the records both follow from it.
  for (int32_t line = 0; line < RangeValuesList->RepeatCountR(aCount); ++line) {
    DataStream.WriteHeader(xlr::CONDFMT, static_cast<uint16_t>(RangeValuesList->RecordSizeR(line, aCount)));
    // The full rule count goes into each piece, since all the rules follow each one and a reader
    // takes that many.
    DataStream.Write16(static_cast<uint16_t>(CFs.Count()));
    DataStream.Write16(Flag);
    for (uint16_t value : {AllRange.R1, AllRange.R2, AllRange.C1, AllRange.C2}) DataStream.Write16(value);
    if (CellRange != nullptr) RangeValuesList->SaveRangeToStreamR(DataStream, line, aCount, *CellRange);
    else RangeValuesList->SaveToStreamR(DataStream, line);
    CFs.SaveToStream(DataStream);
  }
}

void TCondFmt::SaveToStream(TOle2File& DataStream) {
  // A format without rectangles writes nothing, its rules included, and TotalSize gives 0 for it
  // in the same way.
  if (RangeValuesList->Count() == 0) return;
  WriteRecords(DataStream, RangeValuesList->Count(), nullptr);
}

void TCondFmt::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  const int32_t inside = RangeValuesList->CountRangeRecords(CellRange);
  if (inside == 0) return;
  WriteRecords(DataStream, inside, &CellRange);
}

int64_t TCondFmt::TotalSize() {
  const int32_t n = RangeValuesList->Count();
  if (n == 0) return 0;
  // Has to mirror WriteRecords: a list cut into three records counts the rules' bytes three times.
  return RangeValuesList->TotalSizeR(n) + RangeValuesList->RepeatCountR(n) * CFs.TotalSize();
}

int64_t TCondFmt::TotalRangeSize(const TXlsCellRange& CellRange) {
  const int32_t inside = RangeValuesList->CountRangeRecords(CellRange);
  if (inside == 0) return 0;
  return RangeValuesList->TotalSizeR(inside) + RangeValuesList->RepeatCountR(inside) * CFs.TotalSize();
}

void TCondFmt::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo) {
  // Tested against the bounding range as it was before the change, so this must stay ahead of the
  // MoveBounds calls. The rectangles are skipped only when they end before both positions.
  if (AllRange.R2 >= aRowPos || AllRange.C2 >= aColPos)
    TRangeEntry::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  // The bounding range moves only when the change is on this entry's own sheet, while the rules
  // get every change together with SheetInfo.
  if (SheetInfo.FormulaSheet == SheetInfo.InsSheet) {
    MoveBounds(AllRange.R1, AllRange.R2, aRowPos, aRowCount, MaxRow);
    MoveBounds(AllRange.C1, AllRange.C2, aColPos, aColCount, MaxCol);
  }
  CFs.ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TCondFmt::InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                       const TSheetInfo& SheetInfo, bool UseCols) {
  // References to one axis of the bounding range, so that the rest of the method serves rows and
  // columns alike and writes straight into AllRange.
  uint16_t& first = UseCols ? AllRange.C1 : AllRange.R1;
  uint16_t& last = UseCols ? AllRange.C2 : AllRange.R2;
  // Has to be worked out before the bounds move, as it asks whether the copied block touched the
  // format in its old place.
  const bool overlapped = FirstRow <= last && LastRow >= first;
  TRangeEntry::InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aCount, SheetInfo, UseCols);
  // The bounding range and the rules' references move with the rectangles
  // past the inserted space; a stale bounding range no longer covers them.
  const int32_t moved = aCount * (LastRow - FirstRow + 1);
  MoveBounds(first, last, DestRow, moved, UseCols ? MaxCol : MaxRow);
  if (UseCols)
    CFs.ArrangeInsertRowsAndCols(0, 0, DestRow, moved, SheetInfo);
  else
    CFs.ArrangeInsertRowsAndCols(DestRow, moved, 0, 0, SheetInfo);
  if (!overlapped) return;
  // The list works on 32-bit bounds and can widen them to take in the copied rectangles; the
  // results are narrowed back into AllRange afterwards.
  int32_t minFirst = first;
  int32_t maxLast = last;
  RangeValuesList->CopyRowsInclusive(FirstRow, LastRow, DestRow, aCount, minFirst, maxLast, UseCols);
  first = static_cast<uint16_t>(minFirst);
  last = static_cast<uint16_t>(maxLast);
}

void TCondFmt::DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols) {
  RangeValuesList->DeleteRows(aRow, aCount, true, UseCols);
  TRangeEntry::DeleteRowsOrCols(aRow, aCount, SheetInfo, UseCols);
  // The bounding range and the rules' references follow the deleted cells
  // as they follow inserted ones: a reference into the deleted block
  // becomes #REF!.
  if (UseCols) {
    MoveBounds(AllRange.C1, AllRange.C2, aRow, -aCount, MaxCol);
    CFs.ArrangeInsertRowsAndCols(0, 0, aRow, -aCount, SheetInfo);
  } else {
    MoveBounds(AllRange.R1, AllRange.R2, aRow, -aCount, MaxRow);
    // The negative count turns the insert into a deletion starting at aRow, and the column count
    // of 0 leaves that axis alone.
    CFs.ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0, SheetInfo);
  }
}

}  // namespace qm::gridxls
