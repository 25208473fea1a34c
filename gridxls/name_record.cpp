// Defined names: their text, sheet, moving references and named ranges.
#include "gridxls/name_record.h"

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/formula_parser.h"
#include "gridxls/formula_token_shift.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Builds NAME records from formula text and edits them directly in their bytes. Nothing is cached:
// the token position is worked out from the name's length and character size on each use, so the
// two length fields must always agree with the data. The constructor checks this for loaded
// records, and later methods rely on it. Records without data are legal, so public methods test
// for them before reading a field, directly or through RangeToken. The Arrange methods adjust
// tokens and sheet number, while the range getters and setters work on the first token.
constexpr int32_t kNameLengthPos = 3;
constexpr int32_t kNameCcePos = 4;
constexpr int32_t kSheetWordPos = 6;
constexpr int32_t kItabPos = 8;
constexpr int32_t kNameTextPos = 14;
constexpr int32_t kMaxItab = 65001;
constexpr int32_t kRef3dSize = 7;
constexpr int32_t kArea3dSize = 11;
constexpr int32_t kAreaGrowth = kArea3dSize - kRef3dSize;

int32_t NameByteSize(std::span<const uint8_t> Data) {
  const int32_t charSize = (GetByte(Data, kNameTextPos) & 0x01) != 0 ? 2 : 1;
  // The 1 is the option byte: a two-character name takes 3 bytes with 8-bit characters and 5 with
  // 16-bit ones.
  return 1 + GetByte(Data, kNameLengthPos) * charSize;
}

bool IsWhiteSpaceOnly(std::u16string_view Text) {
  return Text.find_first_not_of(u" \t\r\n") == std::u16string_view::npos;
}

}  // namespace

TNameRecord::TNameRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  if (DataSize() == 0) return;
  // The order of the tests matters: TokensPos reads the option byte at offset 14, so the data must
  // be known to reach past it first.
  if (DataSize() <= kNameTextPos || TokensPos() + TokenLength() > DataSize())
    RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

std::unique_ptr<TNameRecord> TNameRecord::CreateFromData(std::u16string_view Name, std::u16string_view Formula,
                                                         int32_t NameSheetIndex, uint32_t OptionFlags,
                                                         std::u16string_view DefaultSheetName,
                                                         TFormulaContext& CellList) {
  if (IsWhiteSpaceOnly(Formula)) return std::make_unique<TNameRecord>(xlr::NAME, std::vector<uint8_t>());
  TParseString parser{std::u16string(Formula), &CellList, true, std::u16string(DefaultSheetName), TFmReturnType::fmRef};
  parser.Parse();
  // The length field is a single byte, so 255 is the longest name it can describe.
  if (Name.size() > 255) RaiseXls(msg::InvalidStringRecord);
  const TExcelString name(1, Name, false);
  const std::vector<uint8_t> nameBytes = name.Bytes(false);
  // The parser's size counts its 2-byte length field.
  const int32_t tokenLength = parser.TotalSize() - 2;
  // The vector starts as zeros, which leaves the shortcut, the lengths of the optional texts and,
  // for a workbook name, both sheet words at 0.
  std::vector<uint8_t> data(kNameTextPos + nameBytes.size() + tokenLength);
  SetWord(data, 0, static_cast<int32_t>(OptionFlags & 0xFFFF));
  SetByte(data, kNameLengthPos, static_cast<uint8_t>(name.StrLen()));
  SetWord(data, kNameCcePos, tokenLength);
  if (NameSheetIndex >= 0) {
    SetWord(data, kSheetWordPos, NameSheetIndex + 1);
    SetWord(data, kItabPos, NameSheetIndex + 1);
  }
  std::copy(nameBytes.begin(), nameBytes.end(), data.begin() + kNameTextPos);
  parser.CopyToPtrNoLen(data, kNameTextPos + static_cast<int32_t>(nameBytes.size()));
  return std::make_unique<TNameRecord>(xlr::NAME, std::move(data));
}

int32_t TNameRecord::TokensPos() const { return kNameTextPos + NameByteSize(Data()); }

int32_t TNameRecord::TokenLength() const { return GetWord(Data(), kNameCcePos); }

std::u16string TNameRecord::Name() const {
  if (DataSize() == 0) return {};
  int32_t byteLen = 0;
  std::u16string value;
  ReadStringAt(false, Data(), kNameTextPos, byteLen, value, GetByte(Data(), kNameLengthPos), true);
  return value;
}

// The stored number is one higher than the index, so the 0 of a workbook name comes out as -1, the
// same answer as for a record without data.
int32_t TNameRecord::RangeSheet() const { return DataSize() == 0 ? -1 : GetWord(Data(), kItabPos) - 1; }

void TNameRecord::ArrangeInsertSheets(int32_t FirstSheet, int32_t SheetCount) {
  // Workbook names give -1 here and so stay as they are for any FirstSheet from 0 up.
  if (DataSize() == 0 || RangeSheet() < FirstSheet) return;
  IncWordChecked(Data(), kItabPos, SheetCount, kMaxItab);
}

void TNameRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                           const TSheetInfo& SheetInfo) {
  if (DataSize() == 0) return;
  try {
    // The end passed on is the end of the tokens, not of the data, so bytes after them are not
    // treated as tokens.
    ArrangeTokensInsertRowsAndCols(Data(), TokensPos(), TokensPos() + TokenLength(), true, SheetInfo, aRowPos,
                                   aRowCount, 0, aColPos, aColCount, 0);
  } catch (const ETokenException& e) {
    RaiseBadName(e.Token());
  }
}

TNameRecord* TNameRecord::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  if (DataSize() == 0) return this;
  try {
    ArrangeTokensSheet(Data(), TokensPos(), TokensPos() + TokenLength(), SheetInfo);
  } catch (const ETokenException& e) {
    RaiseBadName(e.Token());
  }
  // The copy still carries the source sheet's number; this makes it a name of the new sheet,
  // stored as index + 1.
  SetWord(Data(), kItabPos, SheetInfo.InsSheet + 1);
  return this;
}

void TNameRecord::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  if (DataSize() == 0) return;
  try {
    ArrangeTokensDeletedNames(Data(), TokensPos(), TokensPos() + TokenLength(), DeletedNames);
  } catch (const ETokenException& e) {
    RaiseBadName(e.Token());
  }
}

void TNameRecord::RaiseBadName(int32_t Token) const { RaiseXls(msg::BadNameFormula, {Name(), int64_t{Token}}); }

uint8_t TNameRecord::RangeToken() const {
  if (DataSize() == 0 || TokenLength() == 0) return 0;
  const uint8_t token = GetByte(Data(), TokensPos());
  // The base id drops the token's class, so references of every class are recognised; the full id
  // is what gets returned.
  const uint8_t base = BaseTokenId(token);
  // A first token cut short by the token length names no range.
  if (base == ptg::Area3d && TokenLength() >= kArea3dSize) return token;
  if (base == ptg::Ref3d && TokenLength() >= kRef3dSize) return token;
  return 0;
}

int32_t TNameRecord::RangeField(int32_t AreaOffset, int32_t RefOffset, bool Column) const {
  const uint8_t token = RangeToken();
  if (token == 0) return -1;
  // The offsets count from the token byte. An area holds the sheet reference at 1, rows at 3 and 5
  // and columns at 7 and 9; a single reference has its row at 3 and its column at 5, which serve
  // as both bounds.
  const int32_t pos = TokensPos() + (BaseTokenId(token) == ptg::Area3d ? AreaOffset : RefOffset);
  // Only the low byte of the column word is the column; the high byte carries the relative flags.
  return Column ? GetByte(Data(), pos) : GetWord(Data(), pos);
}

int32_t TNameRecord::GetR1() const { return RangeField(3, 3, false); }
int32_t TNameRecord::GetR2() const { return RangeField(5, 3, false); }
int32_t TNameRecord::GetC1() const { return RangeField(7, 5, true); }
int32_t TNameRecord::GetC2() const { return RangeField(9, 5, true); }

int32_t TNameRecord::RefersToSheet(const TGetSheet& GetSheet) const {
  if (RangeToken() == 0) return -1;
  // The word after the token byte is an entry of the reference table, which GetSheet turns into a
  // sheet.
  return GetSheet(GetWord(Data(), TokensPos() + 1));
}

void TNameRecord::MakeArea() {
  const int32_t t = TokensPos();
  std::vector<uint8_t> data(Data().begin(), Data().end());
  const uint16_t row = GetWord(data, t + 3);
  const uint16_t column = GetWord(data, t + 5);
  // Four zero bytes go in behind the 7-byte reference, moving any later tokens along. Row and
  // column were read before this and are then written as both bounds: row 4, column 2 becomes rows
  // 4 to 4, columns 2 to 2.
  data.insert(data.begin() + t + kRef3dSize, kAreaGrowth, 0);
  // The area's id is one above the reference's in each class, so adding 1 keeps the class.
  data[t] = static_cast<uint8_t>(data[t] + 1);
  SetWord(data, kNameCcePos, TokenLength() + kAreaGrowth);
  SetWord(data, t + 5, row);
  SetWord(data, t + 7, column);
  SetWord(data, t + 9, column);
  SetData(std::move(data));
}

void TNameRecord::SetRangeField(int32_t AreaOffset, int32_t Value, bool Column) {
  const uint8_t token = RangeToken();
  if (token == 0) return;
  if (BaseTokenId(token) == ptg::Ref3d) {
    // Checked before anything is changed, so a record that would outgrow a 16-bit size is left
    // intact.
    if (DataSize() + kAreaGrowth > 0xFFFF) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
    MakeArea();
  }
  const int32_t pos = TokensPos() + AreaOffset;
  // Writing the whole word clears the high byte, so the column bound becomes absolute.
  if (Column) SetWord(Data(), pos, Value & 0xFF);
  else SetWord(Data(), pos, Value);
}

void TNameRecord::SetR1(int32_t Value) { SetRangeField(3, Value, false); }
void TNameRecord::SetR2(int32_t Value) { SetRangeField(5, Value, false); }
void TNameRecord::SetC1(int32_t Value) { SetRangeField(7, Value, true); }
void TNameRecord::SetC2(int32_t Value) { SetRangeField(9, Value, true); }

}  // namespace qm::gridxls
