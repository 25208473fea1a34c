// Formula cells: cached results, shared formulas taken in, references moved.
#include "gridxls/formula_record_cell.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/formula_record_result.h"
#include "gridxls/formula_token_shift.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps a formula cell as its raw record bytes plus FormulaValue, the cached result as a value,
// and adjusts the references in the tokens when cells are moved or copied. Attached ARRAY and
// TABLE records share in its moves, copies, saving and size. ExtraSize has to count just what
// SaveToStream writes after the cell record, or the computed sizes and the written bytes drift
// apart. Token errors from the shifting code are turned into one message that names the cell.
constexpr int32_t kFormulaOptionsPos = 14;
constexpr int32_t kChainPos = 16;
constexpr int32_t kFormulaCcePos = 20;
constexpr uint16_t kCalcOnLoad = 0x0002;
constexpr uint8_t kPtgExp = 0x01;
// The 22 bytes up to the tokens plus one five-byte PtgExp make 27.
constexpr int32_t kExpSize = FormulaTokensPos + 5;
// SHRFMLA data from the token length on.
constexpr int32_t kSharedCcePos = 8;

int32_t HeadersOf(const std::vector<std::vector<uint8_t>>& parts) {
  return static_cast<int32_t>(parts.size()) * RecordHeaderSize;
}

int32_t BytesOf(const std::vector<std::vector<uint8_t>>& parts) {
  int32_t size = 0;
  for (const auto& part : parts) size += static_cast<int32_t>(part.size());
  return size;
}

template <class TRecord>
std::unique_ptr<TRecord> CopyOf(const TRecord& Record) {
  std::unique_ptr<TBaseRecord> copy = Record.CopyTo();
  return RecordAs<TRecord>(copy);
}

}  // namespace

TFormulaRecord::TFormulaRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // The size is tested first because TokenLength reads a field in front of the tokens. A token
  // length of 10 needs at least 32 bytes.
  if (DataSize() < FormulaTokensPos || FormulaTokensPos + TokenLength() > DataSize())
    RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
  SetWord(Data(), kFormulaOptionsPos, GetWord(Data(), kFormulaOptionsPos) | kCalcOnLoad);
  FormulaValue = DecodeFormulaResult(Data());
}

TFormulaRecord::~TFormulaRecord() = default;

std::unique_ptr<TFormulaRecord> TFormulaRecord::CreateFromData(uint16_t aId, uint16_t aDataSize, uint16_t aRow,
                                                               uint16_t aCol, uint16_t aXF, const TXlsVariant& aValue,
                                                               bool Options1904) {
  // A smaller size is raised to 22, so the fixed fields in front of the tokens exist when the
  // result is encoded.
  auto record = TCellRecord::CreateFromData<TFormulaRecord>(aId, std::max<uint16_t>(aDataSize, FormulaTokensPos),
                                                            aRow, aCol, aXF);
  record->FormulaValue = EncodeFormulaResult(record->Data(), aValue, Options1904);
  return record;
}

int32_t TFormulaRecord::TokenLength() const { return GetWord(Data(), kFormulaCcePos); }

bool TFormulaRecord::IsExp(uint32_t& Key) const {
  if (DataSize() != kExpSize || TokenLength() != 5 || GetByte(Data(), FormulaTokensPos) != kPtgExp) return false;
  // PtgExp stores the row and then the column: row 4 and column 2 give 0x00020004. Key is left
  // untouched when the answer is false.
  Key = (uint32_t{GetWord(Data(), FormulaTokensPos + 3)} << 16) | GetWord(Data(), FormulaTokensPos + 1);
  return true;
}

// Joins this cell's first 20 bytes, which hold its position, format and result, to the shared data
// from offset 8 on, so the shared token length lands at offset 20 and the tokens at 22. Shared
// data of 30 bytes gives a record of 42. The work is done on a copy, and a token that cannot be
// arranged raises before SetData, leaving the record as it was.
void TFormulaRecord::MixShared(std::span<const uint8_t> PData) {
  const int32_t size = static_cast<int32_t>(PData.size());
  if (size < kSharedCcePos + 2 || kSharedCcePos + 2 + GetWord(PData, kSharedCcePos) > size ||
      kFormulaCcePos + size - kSharedCcePos > 0xFFFF)
    RaiseXls(msg::InvalidRecordId, {int64_t{xlr::SHRFMLA}});
  std::vector<uint8_t> data(Data().begin(), Data().begin() + kFormulaCcePos);
  data.insert(data.end(), PData.begin() + kSharedCcePos, PData.end());
  const int32_t last = FormulaTokensPos + GetWord(data, kFormulaCcePos);
  try {
    ArrangeTokensToCell(data, FormulaTokensPos, last, Row(), Column());
  } catch (const ETokenException& e) {
    RaiseUnsupported(e.Token());
  }
  SetData(std::move(data));
}

void TFormulaRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                              const TSheetInfo& SheetInfo) {
  TCellRecord::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  try {
    ArrangeTokensInsertRowsAndCols(Data(), FormulaTokensPos, FormulaTokensPos + TokenLength(), true, SheetInfo,
                                   aRowPos, aRowCount, 0, aColPos, aColCount, 0);
  } catch (const ETokenException& e) {
    RaiseUnsupported(e.Token());
  }
  // The cell's own tokens are adjusted in any case, as they may refer to the sheet being changed;
  // the attached records move only when the formula lies on that sheet.
  if (SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  if (FTableRecord) FTableRecord->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount);
  if (FArrayRecord) FArrayRecord->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount);
}

void TFormulaRecord::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  const TSheetInfo copyInfo;
  try {
    // With both insert counts zero, only the row and column offsets take effect.
    ArrangeTokensInsertRowsAndCols(Data(), FormulaTokensPos, FormulaTokensPos + TokenLength(), true, copyInfo, 0, 0,
                                   RowOffset, 0, 0, ColOffset);
  } catch (const ETokenException& e) {
    RaiseUnsupported(e.Token());
  }
  if (FTableRecord) FTableRecord->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
  if (FArrayRecord) FArrayRecord->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
  TCellRecord::ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

void TFormulaRecord::RaiseUnsupported(int32_t Token) const {
  // Row and column are stored from 0 and reported from 1, so the first cell reads as 1, 1.
  RaiseXls(msg::UnsupportedFormula, {int64_t{Row()} + 1, int64_t{Column()} + 1, int64_t{Token}});
}

void TFormulaRecord::ClearResult() {
  ClearFormulaResult(Data());
  SetCardinal(Data(), kChainPos, 0);
  FormulaValue = {};
}

// A loaded text result stays empty until its text is supplied; without that text no STRING record
// is written or counted.
bool TFormulaRecord::WritesText() const { return HasTextResult(Data()) && !VarIsEmpty(FormulaValue); }

std::unique_ptr<TBaseRecord> TFormulaRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TCellRecord::DoCopyTo();
  auto& formula = static_cast<TFormulaRecord&>(*copy);
  if (FTableRecord) formula.FTableRecord = CopyOf(*FTableRecord);
  if (FArrayRecord) formula.FArrayRecord = CopyOf(*FArrayRecord);
  // The copy starts without a cached result, so it writes no STRING record until it is given a new
  // one.
  formula.ClearResult();
  return copy;
}

void TFormulaRecord::SaveToStream(TOle2File& Workbook) {
  TCellRecord::SaveToStream(Workbook);
  if (FArrayRecord) FArrayRecord->SaveToStream(Workbook);
  if (FTableRecord) FTableRecord->SaveToStream(Workbook);
  if (!WritesText()) return;
  // A long text comes in several parts: the first goes into the STRING record and the others into
  // CONTINUE records, which must follow it directly.
  const auto parts = TextResultRecords(VarToText(FormulaValue));
  TBaseRecord(xlr::STRING, {}).SaveDataToStream(Workbook, parts.front());
  for (std::size_t i = 1; i < parts.size(); ++i) TBaseRecord(xlr::CONTINUE, {}).SaveDataToStream(Workbook, parts[i]);
}

int32_t TFormulaRecord::ExtraSize(bool WithHeaders) const {
  int32_t size = 0;
  for (const TBaseRecord* record : {static_cast<const TBaseRecord*>(FArrayRecord.get()),
                                    static_cast<const TBaseRecord*>(FTableRecord.get())})
    if (record != nullptr) size += WithHeaders ? record->TotalSize() : record->TotalSizeNoHeaders();
  if (WritesText()) {
    const auto parts = TextResultRecords(VarToText(FormulaValue));
    size += BytesOf(parts) + (WithHeaders ? HeadersOf(parts) : 0);
  }
  return size;
}

int32_t TFormulaRecord::TotalSize() const { return TCellRecord::TotalSize() + ExtraSize(true); }

int32_t TFormulaRecord::TotalSizeNoHeaders() const { return TCellRecord::TotalSizeNoHeaders() + ExtraSize(false); }

int64_t TFormulaRecord::FixTotalSize(bool NeedsRecalc) {
  // Clearing comes before measuring because it drops the STRING record from the total.
  if (NeedsRecalc) ClearResult();
  return TotalSize();
}

}  // namespace qm::gridxls
