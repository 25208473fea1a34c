// Cached formula results and their STRING records.
#include "gridxls/formula_record_result.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/excel_string.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr int32_t kMarkerPos = FormulaResultPos + 6;
constexpr uint16_t kNotANumber = 0xFFFF;
constexpr uint8_t kTextKind = 0, kBoolKind = 1, kErrorKind = 2;
// The first part is a 3-byte string header and 8216 bytes of characters, and both 8216 and 8218
// are even, so a two-byte character is never split between records.
constexpr int32_t kFirstPartSize = 8219;
constexpr int32_t kNextPartSize = 8218;
// Days between the 1900 and the 1904 date systems.
constexpr double kDays1904 = 1462;

// Builds the non-number form: zeros, then the kind, the value and the marker. A true boolean ends
// up as 01 00 01 00 00 00 FF FF.
void SetMarked(std::span<uint8_t> Data, uint8_t Kind, uint8_t Value) {
  for (int32_t i = FormulaResultPos; i < kMarkerPos; ++i) SetByte(Data, i, 0);
  SetByte(Data, FormulaResultPos, Kind);
  SetByte(Data, FormulaResultPos + 2, Value);
  SetWord(Data, kMarkerPos, kNotANumber);
}

}  // namespace

TXlsVariant DecodeFormulaResult(std::span<const uint8_t> Data) {
  // A double whose high word is 0xFFFF is a NaN, so no ordinary number can be mistaken for a
  // marked result.
  if (GetWord(Data, kMarkerPos) != kNotANumber) return GetDouble(Data, FormulaResultPos);
  const uint8_t value = GetByte(Data, FormulaResultPos + 2);
  switch (GetByte(Data, FormulaResultPos)) {
    case kTextKind: return std::u16string();
    case kBoolKind: return value == 1;
    case kErrorKind:
      if (IsErrorCode(value)) return std::u16string(ErrorCodeText(value));
      return {};
    default: return {};
  }
}

bool HasTextResult(std::span<const uint8_t> Data) {
  return GetWord(Data, kMarkerPos) == kNotANumber && GetByte(Data, FormulaResultPos) == kTextKind;
}

TXlsVariant EncodeFormulaResult(std::span<uint8_t> Data, const TXlsVariant& Value, bool Options1904) {
  if (VarIsNumeric(Value)) {
    double number = VarToDouble(Value);
    // A date serial of 40000 is stored as 38538 under the 1904 system, and the caller gets that
    // shifted number back, not the date.
    if (Options1904 && std::holds_alternative<TXlsDate>(Value)) number -= kDays1904;
    SetDouble(Data, FormulaResultPos, number);
    return number;
  }
  if (VarIsText(Value)) {
    SetMarked(Data, kTextKind, 0);
    // The bytes only announce a text; its characters have to be written through TextResultRecords.
    return Value;
  }
  if (const bool* flag = std::get_if<bool>(&Value)) {
    SetMarked(Data, kBoolKind, *flag ? 1 : 0);
    return *flag;
  }
  return {};
}

void ClearFormulaResult(std::span<uint8_t> Data) { SetMarked(Data, kErrorKind, 0); }

std::u16string StringRecordText(const TBaseRecord& StringRecord) {
  const TBaseRecord* record = &StringRecord;
  int32_t pos = 0;
  return TExcelString(2, record, pos).Value();
}

std::vector<std::vector<uint8_t>> TextResultRecords(std::u16string_view Text) {
  const std::vector<uint8_t> bytes = TExcelString(2, Text, false).Bytes();
  // The option byte follows the two-byte length; each continuation repeats it, so that the reader
  // knows the character width there too.
  const uint8_t optionByte = bytes[2];
  std::vector<std::vector<uint8_t>> parts;
  std::size_t pos = std::min<std::size_t>(bytes.size(), kFirstPartSize);
  parts.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
  while (pos < bytes.size()) {
    // A string of 20000 bytes gives parts of 8219, 8219 and 3564 bytes, the last two counting
    // their option byte.
    const std::size_t take = std::min<std::size_t>(bytes.size() - pos, kNextPartSize);
    std::vector<uint8_t> part{optionByte};
    part.insert(part.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                bytes.begin() + static_cast<std::ptrdiff_t>(pos + take));
    parts.push_back(std::move(part));
    pos += take;
  }
  return parts;
}

}  // namespace qm::gridxls
