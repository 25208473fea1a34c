// Structure records: BOF, BOUNDSHEET, CODENAME, OBJ, TXO, SST, GUTS, PANE.
#include "gridxls/structure_records.h"

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/ole2_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Gives typed access to fields at fixed byte offsets in the raw data of workbook structure
// records. Nearly every getter decodes the bytes on each call and the setters change those bytes,
// so the data is the state to keep right; the object ids and the recalculation flag live outside
// it. Names vary in length, so setting one builds new data instead of writing in place.
constexpr uint16_t kBiff8Version = 0x0600;
constexpr uint16_t kCommonObjectData = 0x15;
constexpr int32_t kTxoSize = 18;
constexpr uint16_t kTxoLeftTopLocked = 0x0212;
constexpr int32_t kBoundSheetNamePos = 6;

std::vector<uint8_t> StringBytes(int32_t aStrLenLength, std::u16string_view aName) {
  return TExcelString(aStrLenLength, aName, false).Bytes();
}

std::u16string StringAt(const TBaseRecord& record, int32_t aStrLenLength, int32_t aPos) {
  const TBaseRecord* link = &record;
  return TExcelString(aStrLenLength, link, aPos).Value();
}

}  // namespace

// ---- BOF, TEMPLATE, OBJ, TXO, SST -------------------------------------------

TBOFRecord::TBOFRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // The size test runs first, so the words at 0 and 2 exist when they are read here and in
  // BOFType.
  if (DataSize() < 4 || GetWord(Data(), 0) != kBiff8Version) RaiseXls(msg::InvalidExcelVersion);
}

uint16_t TBOFRecord::BOFType() const { return GetWord(Data(), 2); }

void TTemplateRecord::SaveNewRecord(TOle2File& Workbook) { Workbook.WriteHeader(xlr::TEMPLATE, 0); }

TObjRecord::TObjRecord(uint16_t aId, std::vector<uint8_t> aData)
    : TRecordKind(aId, std::move(aData)), fObjId(GetWord(Data(), 0)) {
  // A sub-record opens with a type word and a size word, so the object's type is the word at 4;
  // after another first sub-record fCmoId stays empty.
  if (fObjId == kCommonObjectData) fCmoId = GetWord(Data(), 4);
}

std::unique_ptr<TTXORecord> TTXORecord::CreateFromData() {
  // The 18 bytes start as zeros, so the text length is 0 too and only the option word needs
  // setting.
  auto record = std::make_unique<TTXORecord>(xlr::TXO, std::vector<uint8_t>(kTxoSize));
  SetWord(record->Data(), 0, kTxoLeftTopLocked);
  return record;
}

uint32_t TSSTRecord::Count() const { return GetCardinal(Data(), 4); }

// ---- BOUNDSHEET and CODENAME ------------------------------------------------

std::unique_ptr<TBoundSheetRecord> TBoundSheetRecord::CreateNew(uint16_t aOptionFlags, std::u16string_view aName) {
  // The first four bytes stay zero until SetOffset stores the position of the sheet's BOF.
  std::vector<uint8_t> data(kBoundSheetNamePos);
  SetWord(data, 4, aOptionFlags);
  const std::vector<uint8_t> name = StringBytes(1, aName);
  data.insert(data.end(), name.begin(), name.end());
  return std::make_unique<TBoundSheetRecord>(xlr::BOUNDSHEET, std::move(data));
}

uint32_t TBoundSheetRecord::Offset() const { return GetCardinal(Data(), 0); }
void TBoundSheetRecord::SetOffset(uint32_t aOffset) { SetCardinal(Data(), 0, aOffset); }
uint16_t TBoundSheetRecord::OptionFlags() const { return GetWord(Data(), 4); }
void TBoundSheetRecord::SetOptionFlags(uint16_t Value) { SetWord(Data(), 4, Value); }
std::u16string TBoundSheetRecord::SheetName() const { return StringAt(*this, 1, kBoundSheetNamePos); }

void TBoundSheetRecord::SetSheetName(std::u16string_view aName) {
  const std::vector<uint8_t> name = StringBytes(1, aName);
  // Keeping the first six bytes preserves the BOF position and the option flags; the record's size
  // changes with the name, so positions worked out earlier may no longer hold.
  std::vector<uint8_t> data(Data().begin(), Data().begin() + kBoundSheetNamePos);
  data.insert(data.end(), name.begin(), name.end());
  SetData(std::move(data));
}

std::unique_ptr<TCodeNameRecord> TCodeNameRecord::CreateNew(std::u16string_view aName) {
  return std::make_unique<TCodeNameRecord>(xlr::CODENAME, StringBytes(2, aName));
}

std::u16string TCodeNameRecord::SheetName() const { return StringAt(*this, 2, 0); }
void TCodeNameRecord::SetSheetName(std::u16string_view aName) { SetData(StringBytes(2, aName)); }

// ---- GUTS -------------------------------------------------------------------

namespace {

constexpr int32_t kMaxOutlineLevels = 7;

// The gutter width and level count that show a outline levels.
void SetGutter(TBaseRecord& record, int32_t widthPos, int32_t countPos, int32_t a) {
  // For two levels the width is 12 * 2 + 29 = 53 and the count 3; seven give 113 and 8, which is
  // also the cap for more, and zero or less clears both.
  int32_t width = 0;
  int32_t count = 0;
  if (a > kMaxOutlineLevels) {
    width = 113;
    count = 8;
  } else if (a > 0) {
    width = 12 * a + 29;
    count = a + 1;
  }
  SetWord(record.Data(), widthPos, width);
  SetWord(record.Data(), countPos, count);
}

}  // namespace

std::unique_ptr<TBaseRecord> TGutsRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TRecordKind::DoCopyTo();
  // The flag lives outside the record bytes, so it is copied here by hand; the cast relies on the
  // base copy being a TGutsRecord.
  static_cast<TGutsRecord&>(*copy).RecalcNeeded = RecalcNeeded;
  return copy;
}

int32_t TGutsRecord::RowLevel() const { return GetWord(Data(), 4); }
int32_t TGutsRecord::ColLevel() const { return GetWord(Data(), 6); }
// Not the inverse of RowLevel: after SetRowLevel(2) RowLevel returns 3, and passing that 3 back
// would store 4.
void TGutsRecord::SetRowLevel(int32_t a) { SetGutter(*this, 0, 4, a); }
void TGutsRecord::SetColLevel(int32_t a) { SetGutter(*this, 2, 6, a); }

// ---- PANE -------------------------------------------------------------------

uint16_t TPaneRecord::ColSplit() const { return GetWord(Data(), 0); }
void TPaneRecord::SetColSplit(uint16_t Value) { SetWord(Data(), 0, Value); }
uint16_t TPaneRecord::RowSplit() const { return GetWord(Data(), 2); }
void TPaneRecord::SetRowSplit(uint16_t Value) { SetWord(Data(), 2, Value); }
uint16_t TPaneRecord::FirstVisibleRow() const { return GetWord(Data(), 4); }
void TPaneRecord::SetFirstVisibleRow(uint16_t Value) { SetWord(Data(), 4, Value); }
uint16_t TPaneRecord::FirstVisibleCol() const { return GetWord(Data(), 6); }
void TPaneRecord::SetFirstVisibleCol(uint16_t Value) { SetWord(Data(), 6, Value); }
uint16_t TPaneRecord::ActivePane() const { return GetWord(Data(), 8); }
void TPaneRecord::SetActivePane(uint16_t Value) { SetWord(Data(), 8, Value); }

void TPaneRecord::EnsureSelectedVisible() {
  enum : uint16_t { LowerRight = 0, UpperRight = 1, LowerLeft = 2, UpperLeft = 3 };
  const bool cols = ColSplit() > 0;
  const bool rows = RowSplit() > 0;
  switch (ActivePane()) {
    case LowerRight:
      // The lower right pane needs both splits. With only rows split the choice falls to the lower
      // left, with only columns to the upper right, with none to the upper left.
      if (!(cols && rows)) SetActivePane(cols ? UpperRight : rows ? LowerLeft : UpperLeft);
      break;
    case UpperRight:
      if (!cols) SetActivePane(UpperLeft);
      break;
    case LowerLeft:
      if (!rows) SetActivePane(UpperLeft);
      break;
    // The upper left pane exists with or without splits, so 3 is kept.
    default:
      break;
  }
}

}  // namespace qm::gridxls
