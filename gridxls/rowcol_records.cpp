// Row-and-column records, cell records and ROW records.
#include "gridxls/rowcol_records.h"

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Implements the records that begin with a row and a column: their common base, the cell base and
// the ROW record. The fields are not held separately; the accessors read and write 16-bit words at
// fixed offsets in the record's own data, so a change is there when the record is saved. The base
// and ROW constructors refuse data too short for their own fields. The cell base supplies the
// plain behaviour of a cell that does not join its neighbours, which derived cells can override.
constexpr int32_t kRowPos = 0;
constexpr int32_t kColPos = 2;

namespace row {
// The same offset as kColPos, so Column() of a ROW record reads its first column.
constexpr int32_t MinColPos = 2;
constexpr int32_t MaxColPos = 4;
constexpr int32_t HeightPos = 6;
constexpr int32_t ClearedPos = 8;
constexpr int32_t OptionsPos = 12;
constexpr int32_t XFPos = 14;
constexpr int32_t StandardSize = 16;

constexpr uint16_t OutlineMask = 0x0007;
constexpr uint16_t Hidden = 0x0020;
constexpr uint16_t HeightByHand = 0x0040;
constexpr uint16_t Formatted = 0x0080;
constexpr uint16_t MadeByEngine = 0x0100;
constexpr uint16_t DefaultXF = 15;
constexpr uint16_t DefaultHeight = 255;
}  // namespace row

}  // namespace

// ---- TBaseRowColRecord ------------------------------------------------------

TBaseRowColRecord::TBaseRowColRecord(uint16_t aId, std::vector<uint8_t> aData)
    : TRecordKind(aId, std::move(aData)) {
  CheckSize();
}

void TBaseRowColRecord::CheckSize() const {
  // Four bytes hold the row word at 0 and the column word at 2.
  if (DataSize() < 4) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

uint16_t TBaseRowColRecord::Row() const { return GetWord(Data(), kRowPos); }
void TBaseRowColRecord::SetRow(uint16_t aRow) { SetWord(Data(), kRowPos, aRow); }
uint16_t TBaseRowColRecord::Column() const { return GetWord(Data(), kColPos); }
void TBaseRowColRecord::SetColumn(uint16_t aColumn) { SetWord(Data(), kColPos, aColumn); }

void TBaseRowColRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                 int32_t aColCount, const TSheetInfo& SheetInfo) {
  CheckSize();
  // Nothing moves unless the change is on a real sheet (InsSheet not negative) and that sheet is
  // the record's own.
  if (SheetInfo.InsSheet < 0 || SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  // A record at the insert position moves too: 3 rows inserted at row 10 turn row 10 into 13 and
  // leave row 9. Rows and columns are tested independently, each with its own sheet limit.
  if (Row() >= aRowPos) IncWordChecked(Data(), kRowPos, aRowCount, MaxRow);
  if (Column() >= aColPos) IncWordChecked(Data(), kColPos, aColCount, MaxCol);
}

void TBaseRowColRecord::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  CheckSize();
  SetWord(Data(), kRowPos, Row() + RowOffset);
  SetWord(Data(), kColPos, Column() + ColOffset);
}

// Nothing here needs bringing up to date, so the flag is ignored and the current size is the
// answer.
int64_t TBaseRowColRecord::FixTotalSize(bool) { return TotalSize(); }

// ---- TCellRecord ------------------------------------------------------------

uint16_t TCellRecord::XF() const { return GetWord(Data(), kCellXFPos); }
void TCellRecord::SetXF(uint16_t aXF) { SetWord(Data(), kCellXFPos, aXF); }

bool TCellRecord::CanJoinNext(const TCellRecord*, int32_t) const { return false; }
// Without joining, the first cell writes its ordinary record and ignores the joined size, while
// the middle and last hooks write nothing.
void TCellRecord::SaveFirstMul(TOle2File& Workbook, uint16_t) { SaveToStream(Workbook); }
void TCellRecord::SaveMidMul(TOle2File&) {}
void TCellRecord::SaveLastMul(TOle2File&) {}
int32_t TCellRecord::TotalSizeFirst() const { return TotalSize(); }
int32_t TCellRecord::TotalSizeMid() const { return TotalSize(); }
int32_t TCellRecord::TotalSizeLast() const { return TotalSize(); }

// ---- TRowRecord -------------------------------------------------------------

TRowRecord::TRowRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // The XF word at 14 is the last field, so 16 bytes cover every offset used here.
  if (DataSize() < row::StandardSize) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
  SetWord(Data(), row::ClearedPos, 0);
}

std::unique_ptr<TRowRecord> TRowRecord::CreateStandard(uint16_t aRow) {
  // The vector starts zeroed, so the first and after-last columns are 0 until they are set.
  auto record = std::make_unique<TRowRecord>(xlr::ROW, std::vector<uint8_t>(row::StandardSize));
  record->SetRow(aRow);
  record->SetHeight(row::DefaultHeight);
  record->SetOptions(row::MadeByEngine);
  // Written directly, because SetXF would also set the Formatted bit and make a new row count as
  // formatted.
  SetWord(record->Data(), row::XFPos, row::DefaultXF);
  return record;
}

uint16_t TRowRecord::MinCol() const { return GetWord(Data(), row::MinColPos); }
void TRowRecord::SetMinCol(uint16_t Value) { SetWord(Data(), row::MinColPos, Value); }
uint16_t TRowRecord::MaxCol() const { return GetWord(Data(), row::MaxColPos); }
void TRowRecord::SetMaxCol(uint16_t Value) { SetWord(Data(), row::MaxColPos, Value); }
uint16_t TRowRecord::Height() const { return GetWord(Data(), row::HeightPos); }
void TRowRecord::SetHeight(uint16_t Value) { SetWord(Data(), row::HeightPos, Value); }
uint16_t TRowRecord::Options() const { return GetWord(Data(), row::OptionsPos); }
void TRowRecord::SetOptions(uint16_t Value) { SetWord(Data(), row::OptionsPos, Value); }

uint16_t TRowRecord::XF() const {
  // Only the low 12 bits are the index: a stored 0x1015 reads as 0x0015, that is 21. Without the
  // Formatted bit the stored word is ignored.
  return IsFormatted() ? GetWord(Data(), row::XFPos) & 0x0FFF : row::DefaultXF;
}

void TRowRecord::SetXF(uint16_t Value) {
  // Without the Formatted bit, XF() would go on answering 15 whatever is stored below.
  SetOptions(Options() | row::Formatted | row::MadeByEngine);
  SetWord(Data(), row::XFPos, Value);
}

void TRowRecord::ManualHeight() { SetOptions(Options() | row::HeightByHand); }
void TRowRecord::AutoHeight() { SetOptions(Options() & ~row::HeightByHand); }
bool TRowRecord::IsAutoHeight() const { return (Options() & row::HeightByHand) == 0; }
void TRowRecord::Hide(bool Value) { SetOptions(Value ? Options() | row::Hidden : Options() & ~row::Hidden); }
bool TRowRecord::IsHidden() const { return (Options() & row::Hidden) != 0; }
bool TRowRecord::IsFormatted() const { return (Options() & row::Formatted) != 0; }
// Only options with a low byte of 0 and a high byte of exactly 1 count as unmodified: 0x0100 gives
// false, while 0x0140 (height set by hand) and 0x0000 both give true.
bool TRowRecord::IsModified() const { return (Options() & 0xFF) != 0 || (Options() >> 8) != 1; }

void TRowRecord::SetRowOutlineLevel(int32_t Level) {
  // The old level is cleared before the new one is merged in; only the low three bits of Level are
  // kept.
  SetOptions(static_cast<uint16_t>((Options() & ~row::OutlineMask) | (Level & row::OutlineMask)));
}

void TRowRecord::SaveRangeToStream(TOle2File& DataStream, int32_t aMinCol, int32_t aMaxCol) {
  const uint16_t oldMin = MinCol();
  const uint16_t oldMax = MaxCol();
  if (oldMin < aMinCol) SetMinCol(static_cast<uint16_t>(aMinCol));
  // MaxCol is the column after the last, hence the + 1. A row stored as 0 and 10, saved for
  // columns 2..5, is written with 2 and 6; a row already inside the range is not widened.
  if (oldMax > aMaxCol + 1) SetMaxCol(static_cast<uint16_t>(aMaxCol + 1));
  try {
    SaveToStream(DataStream);
  } catch (...) {
    // The narrowed columns are only for the stream, so they are put back on failure as well,
    // before the exception goes on.
    SetMinCol(oldMin);
    SetMaxCol(oldMax);
    throw;
  }
  SetMinCol(oldMin);
  SetMaxCol(oldMax);
}

}  // namespace qm::gridxls
