// Shared-formula, array and table records.
#include "gridxls/formula_record_ranges.h"

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr uint16_t kNoRow = 0xFFFF;
// Columns are read as single bytes, so the 0xFFFF word of an absent input cell shows up here as
// 0xFF.
constexpr uint8_t kNoCol = 0xFF;

// A record whose token length at CcePos promises more bytes than it holds
// would send every later reader past its end.
void CheckTokens(const TBaseRecord& aRecord, int32_t CcePos) {
  // The tokens start right after their two-byte length, so with CcePos 8 and a length of 5 the
  // record needs 8 + 2 + 5 = 15 bytes. The size is compared with this start first because the
  // length word itself may not be there.
  const int32_t tokens = CcePos + 2;
  if (aRecord.DataSize() < tokens || tokens + GetWord(aRecord.Data(), CcePos) > aRecord.DataSize())
    RaiseXls(msg::InvalidRecordId, {int64_t{aRecord.Id()}});
}

}  // namespace

// ---- TShrFmlaRecord ----------------------------------------------------------

TShrFmlaRecord::TShrFmlaRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckTokens(*this, 8);
}

uint16_t TShrFmlaRecord::FirstRow() const { return GetWord(Data(), 0); }
uint16_t TShrFmlaRecord::LastRow() const { return GetWord(Data(), 2); }
uint8_t TShrFmlaRecord::FirstCol() const { return GetByte(Data(), 4); }
uint8_t TShrFmlaRecord::LastCol() const { return GetByte(Data(), 5); }

std::unique_ptr<TBaseRecord> TShrFmlaRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TBaseRecord::DoCopyTo();
  // Key is a field of this class and not among the data bytes, so it is carried over separately.
  static_cast<TShrFmlaRecord&>(*copy).Key = Key;
  return copy;
}

// ---- TArrayRecord ------------------------------------------------------------

TArrayRecord::TArrayRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckTokens(*this, 12);
}

// ---- TTableRecord ------------------------------------------------------------

TTableRecord::TTableRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // Sixteen bytes cover the range, the options and both input cells at 8 and 12, which lets
  // Arrange read fixed offsets without checking.
  if (DataSize() < 16) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
  SetWord(Data(), 6, GetWord(Data(), 6) | 0x0003);
}

void TTableRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount) {
  Arrange(aRowPos, aRowCount, aColPos, aColCount);
}

// Position 0 lets each row and column except the markers pass the position test, so the offsets
// apply to the whole table.
void TTableRecord::ArrangeCopyRowsAndCols(int32_t DeltaRow, int32_t DeltaCol) { Arrange(0, DeltaRow, 0, DeltaCol); }

void TTableRecord::Arrange(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount) {
  std::span<uint8_t> data = Data();
  // The range first, so that a table pushed off the sheet raises before
  // anything has changed.
  const auto movesRow = [&](int32_t pos) {
    const uint16_t row = GetWord(data, pos);
    return row != kNoRow && row >= aRowPos;
  };
  const auto movesCol = [&](int32_t pos) {
    const uint8_t col = GetByte(data, pos);
    return col != kNoCol && col >= aColPos;
  };
  uint16_t rows[2] = {GetWord(data, 0), GetWord(data, 2)};
  uint16_t cols[2] = {GetByte(data, 4), GetByte(data, 5)};
  // Each end is tested by itself, so 2 rows inserted at row 5 turn rows 3 to 8 into 3 to 10.
  for (uint16_t& row : rows)
    if (row != kNoRow && row >= aRowPos) IncWordVarChecked(row, aRowCount, kNoRow);
  for (uint16_t& col : cols)
    if (col != kNoCol && col >= aColPos) IncWordVarChecked(col, aColCount, kNoCol);
  SetWord(data, 0, rows[0]);
  SetWord(data, 2, rows[1]);
  SetByte(data, 4, static_cast<uint8_t>(cols[0]));
  SetByte(data, 5, static_cast<uint8_t>(cols[1]));

  for (const int32_t pos : {8, 12}) {
    const bool rowMoves = movesRow(pos);
    const bool colMoves = movesCol(pos + 2);
    const int32_t row = GetWord(data, pos) + (rowMoves ? aRowCount : 0);
    const int32_t col = GetByte(data, pos + 2) + (colMoves ? aColCount : 0);
    // Both coordinates are worked out before either is written, because one leaving the sheet
    // makes the whole cell absent: row 3 copied up by 5 gives -2. An input cell already absent
    // moves in neither direction and passes this test unchanged.
    if (row < 0 || row > kNoRow || col < 0 || col > kNoCol) {
      SetWord(data, pos, kNoRow);
      SetWord(data, pos + 2, kNoRow);
      continue;
    }
    if (rowMoves) SetWord(data, pos, row);
    if (colMoves) SetByte(data, pos + 2, static_cast<uint8_t>(col));
  }
}

}  // namespace qm::gridxls
