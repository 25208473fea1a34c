// Constant cell records, their values and their joining into runs.
#include "gridxls/cell_records.h"

#include <optional>

#include "gridxls/biff_fields.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/ole2_file.h"
#include "gridxls/rk_value.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Row, column and XF index take two bytes each, so the value starts at offset 6.
constexpr int32_t kValuePos = 6;
constexpr int32_t kErrorKindPos = 7;
// These sizes count data bytes without the record header: 6 for BLANK, 6 + 8 for NUMBER, 6 + 4 for
// RK and 6 + 1 + 1 for BOOLERR. The constructors use them as a minimum, the CreateFromData methods
// as the size to create.
constexpr int32_t kBlankSize = 6;
constexpr int32_t kNumberSize = 14;
constexpr int32_t kRKSize = 10;
constexpr int32_t kBoolErrSize = 8;

// The constructors call this so that later access at fixed offsets stays inside the data. Longer
// data is accepted.
void CheckDataSize(const TBaseRecord& aRecord, int32_t aSize) {
  if (aRecord.DataSize() < aSize) RaiseXls(msg::InvalidRecordId, {int64_t{aRecord.Id()}});
}

[[noreturn]] void RaiseInvalidValue(const TXlsVariant& Value) {
  RaiseXls(msg::InvalidCellValue, {VarToText(Value)});
}

// The next record is of the same class and stands in the next column,
// which is still being written.
template <class TRecord>
bool IsNeighbour(const TCellRecord& aRecord, const TCellRecord* NextRecord, int32_t aMaxCol) {
  // The cast gives null for a null NextRecord, so it must stand before the Column calls. From
  // column 3, a record in column 4 joins when aMaxCol is 4 but not when it is 3.
  return dynamic_cast<const TRecord*>(NextRecord) != nullptr && NextRecord->Column() == aRecord.Column() + 1 &&
         NextRecord->Column() <= aMaxCol;
}

// aTo is exclusive: the byte at that offset is not written.
void WriteBytes(TOle2File& Workbook, std::span<const uint8_t> Data, int32_t aFrom, int32_t aTo) {
  Workbook.WriteMem(Data.data() + aFrom, aTo - aFrom);
}

// Header and the shared part (row, first column) of a joined record.
void WriteJoinedStart(TOle2File& Workbook, uint16_t aId, uint16_t JoinedRecordSize, std::span<const uint8_t> Data) {
  // JoinedRecordSize includes the header, the stored length must not. Three blanks add up to 10 +
  // 2 + 4 = 16, so 12 is stored: row, first column, three XFs and the last column.
  Workbook.WriteHeader(aId, static_cast<uint16_t>(JoinedRecordSize - RecordHeaderSize));
  WriteBytes(Workbook, Data, 0, kCellXFPos);
}

template <class TRecord>
std::unique_ptr<TRecord> ZeroCell(uint16_t aId, uint16_t aSize, uint16_t aRow, uint16_t aCol, uint16_t aXF) {
  return TCellRecord::CreateFromData<TRecord>(aId, aSize, aRow, aCol, aXF);
}

}  // namespace

// ---- TBlankRecord -----------------------------------------------------------

TBlankRecord::TBlankRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckDataSize(*this, kBlankSize);
}

std::unique_ptr<TBlankRecord> TBlankRecord::CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF) {
  return ZeroCell<TBlankRecord>(xlr::BLANK, kBlankSize, aRow, aCol, aXF);
}

bool TBlankRecord::CanJoinNext(const TCellRecord* NextRecord, int32_t aMaxCol) const {
  return IsNeighbour<TBlankRecord>(*this, NextRecord, aMaxCol);
}

// A run is written as one SaveFirstMul, a SaveMidMul for each inner cell and one SaveLastMul, in
// column order. Only the first call writes a header, so its size must already cover the whole run.
void TBlankRecord::SaveFirstMul(TOle2File& Workbook, uint16_t JoinedRecordSize) {
  WriteJoinedStart(Workbook, xlr::MULBLANK, JoinedRecordSize, Data());
  WriteBytes(Workbook, Data(), kCellXFPos, kBlankSize);
}

void TBlankRecord::SaveMidMul(TOle2File& Workbook) { WriteBytes(Workbook, Data(), kCellXFPos, kBlankSize); }

void TBlankRecord::SaveLastMul(TOle2File& Workbook) {
  WriteBytes(Workbook, Data(), kCellXFPos, kBlankSize);
  // The run ends with the column of its last cell, which closes the joined record.
  Workbook.Write16(Column());
}

// ---- TNumberRecord ----------------------------------------------------------

TNumberRecord::TNumberRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckDataSize(*this, kNumberSize);
}

std::unique_ptr<TNumberRecord> TNumberRecord::CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF) {
  return ZeroCell<TNumberRecord>(xlr::NUMBER, kNumberSize, aRow, aCol, aXF);
}

TXlsVariant TNumberRecord::GetValue() const { return GetDouble(Data(), kValuePos); }

void TNumberRecord::SetValue(const TXlsVariant& Value) {
  // The check comes before the write, so a refused value leaves the stored number alone.
  if (!VarIsNumeric(Value)) RaiseInvalidValue(Value);
  SetDouble(Data(), kValuePos, VarToDouble(Value));
}

// ---- TRKRecord --------------------------------------------------------------

TRKRecord::TRKRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckDataSize(*this, kRKSize);
}

std::unique_ptr<TRKRecord> TRKRecord::CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF) {
  return ZeroCell<TRKRecord>(xlr::RK, kRKSize, aRow, aCol, aXF);
}

uint32_t TRKRecord::RkValue() const { return GetCardinal(Data(), kValuePos); }

TXlsVariant TRKRecord::GetValue() const { return DecodeRK(RkValue()); }

void TRKRecord::SetValue(const TXlsVariant& Value) {
  uint32_t rk = 0;
  // EncodeRK fills a local variable, and the record is touched only after both tests have passed.
  if (!VarIsNumeric(Value) || !EncodeRK(VarToDouble(Value), rk)) RaiseInvalidValue(Value);
  SetCardinal(Data(), kValuePos, rk);
}

bool TRKRecord::CanJoinNext(const TCellRecord* NextRecord, int32_t aMaxCol) const {
  return IsNeighbour<TRKRecord>(*this, NextRecord, aMaxCol);
}

void TRKRecord::SaveFirstMul(TOle2File& Workbook, uint16_t JoinedRecordSize) {
  WriteJoinedStart(Workbook, xlr::MULRK, JoinedRecordSize, Data());
  // Each cell of a MULRK run takes six bytes, XF and RK value together; row and column are not
  // repeated.
  WriteBytes(Workbook, Data(), kCellXFPos, kRKSize);
}

void TRKRecord::SaveMidMul(TOle2File& Workbook) { WriteBytes(Workbook, Data(), kCellXFPos, kRKSize); }

void TRKRecord::SaveLastMul(TOle2File& Workbook) {
  WriteBytes(Workbook, Data(), kCellXFPos, kRKSize);
  Workbook.Write16(Column());
}

// ---- TBoolErrRecord ---------------------------------------------------------

TBoolErrRecord::TBoolErrRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  CheckDataSize(*this, kBoolErrSize);
}

std::unique_ptr<TBoolErrRecord> TBoolErrRecord::CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF) {
  return ZeroCell<TBoolErrRecord>(xlr::BOOLERR, kBoolErrSize, aRow, aCol, aXF);
}

TXlsVariant TBoolErrRecord::GetValue() const {
  const uint8_t value = GetByte(Data(), kValuePos);
  // Any kind byte other than 0 is read as an error, not only 1.
  if (GetByte(Data(), kErrorKindPos) == 0) return value != 0;
  // An unknown code reads as the first error.
  return std::u16string(IsErrorCode(value) ? ErrorCodeText(value) : msg::ErrorTextNull);
}

void TBoolErrRecord::SetValue(const TXlsVariant& Value) {
  uint8_t value = 0;
  uint8_t kind = 0;
  if (const bool* flag = std::get_if<bool>(&Value)) {
    value = *flag ? 1 : 0;
  } else if (const std::u16string* text = std::get_if<std::u16string>(&Value)) {
    const std::optional<uint8_t> code = ErrorCodeOf(*text);
    // An unknown text raises here, before either byte of the record has changed.
    if (!code) RaiseXls(msg::InvalidCellErrorCode, {*text});
    value = *code;
    kind = 1;
  } else {
    RaiseInvalidValue(Value);
  }
  // Value and kind are written together, since the same value byte means something else under the
  // other kind.
  SetByte(Data(), kValuePos, value);
  SetByte(Data(), kErrorKindPos, kind);
}

// ---- Runs of cells ----------------------------------------------------------

uint16_t TMultipleValueRecord::NextColumn() const {
  // The sum is made in 32 bits, so a large first column cannot wrap round before the check. First
  // column 5 with two cells already taken gives 7.
  const int32_t column = GetWord(Data(), 2) + CurrentCol;
  if (column > MaxCol) RaiseXls(msg::ExcelFileInvalid);
  return static_cast<uint16_t>(column);
}

// The next cell ends at 4 + 2 * CurrentCol + 2, and the last column must still follow it. Three
// cells make 12 bytes: with two taken 10 < 12 leaves one more, with three taken 12 ends the run.
// The cell count thus comes from the data size; the stored last column is not read.
bool TMulBlankRecord::Eof() const { return CurrentCol * 2 + 6 >= DataSize(); }

std::unique_ptr<TCellRecord> TMulBlankRecord::ExtractOneRecord() {
  auto record = TBlankRecord::CreateFromData(GetWord(Data(), 0), NextColumn(), GetWord(Data(), 4 + 2 * CurrentCol));
  // The counter moves only after NextColumn and the XF read have used it for this cell.
  ++CurrentCol;
  return record;
}

// The same test with six bytes per cell: two cells make 18 bytes, so 10 and 16 go on and 22 stops.
bool TMulRKRecord::Eof() const { return CurrentCol * 6 + 10 >= DataSize(); }

std::unique_ptr<TCellRecord> TMulRKRecord::ExtractOneRecord() {
  const int32_t at = 4 + 6 * CurrentCol;
  auto record = TRKRecord::CreateFromData(GetWord(Data(), 0), NextColumn(), GetWord(Data(), at));
  // The RK bits are copied as they are, without decoding and encoding them again.
  SetCardinal(record->Data(), kValuePos, GetCardinal(Data(), at + 2));
  ++CurrentCol;
  return record;
}

}  // namespace qm::gridxls
