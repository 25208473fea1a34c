// Cell records from cell values.
#include "xlswriter/xls_sheet_writer_cells.h"

#include <algorithm>
#include <cmath>

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_value.h"

namespace qm::xlswriter {

namespace {


std::string CellHeader(const TCell& ACell, uint16_t AXFIndex) {
  std::string body;
  FmtAppendU16(body, ACell.Row());
  FmtAppendU16(body, ACell.Col());
  FmtAppendU16(body, AXFIndex);
  return body;
}

// The cached result of a formula whose value is not a number: a type byte,
// a payload byte and the marker that tells it from a number.
constexpr uint8_t kStringResult = 0x00;
constexpr uint8_t kBooleanResult = 0x01;
constexpr uint8_t kErrorResult = 0x02;
constexpr uint8_t kEmptyResult = 0x03;
// The format has no NaN or infinity: such a number is written as the error
// value #NUM!, which the applications that read the format show as such,
// instead of bytes that they take for a number or refuse.
constexpr uint8_t kNumError = 0x24;
constexpr uint16_t kRecalculateOnLoad = 0x0002;

bool IsNonFinite(const TCellValue& AValue) {
  return (AValue.IsNumeric() || AValue.IsDate()) && !std::isfinite(AValue.AsDouble());
}

void AppendNonNumberResult(std::string& ABody, uint8_t AType, uint8_t AValue) {
  FmtAppendU8(ABody, AType);
  FmtAppendU8(ABody, 0);
  FmtAppendU8(ABody, AValue);
  FmtAppendU8(ABody, 0);
  FmtAppendU8(ABody, 0);
  FmtAppendU8(ABody, 0);
  FmtAppendU16(ABody, 0xFFFF);
}

std::u16string TextOf(const TCellValue& AValue) {
  return AValue.VarType() == TVarType::varString ? AnsiToWide(AValue.AnsiText()) : AValue.WideText();
}

// STRING, then CONTINUE records that each begin with the option byte, all
// cut between whole characters.
void AppendStringRecords(const std::u16string& AText, std::vector<TCellRecord>& ARecords) {
  std::string body;
  FmtAppendU16(body, static_cast<uint16_t>(AText.size()));
  FmtAppendU8(body, 1);
  uint16_t id = kRecordSTRING;
  size_t done = 0;
  for (;;) {
    const size_t count = std::min(AText.size() - done, (kMaxRecordBodySize - body.size()) / 2);
    AppendUTF16LE(body, std::u16string_view(AText).substr(done, count));
    done += count;
    ARecords.push_back({id, std::move(body)});
    if (done == AText.size()) return;
    id = kRecordCONTINUE;
    body.assign(1, '\1');
  }
}

}  // namespace

double DateTimeToSerial1900(platform::TDateTime ADate) {
  return ADate < kFirstOfMarch1900 ? ADate - 1 : ADate;
}

std::optional<TCellRecord> MakeCellRecord(const TCell& ACell, uint16_t AXFIndex, uint32_t ASSTIndex) {
  const TCellValue& value = ACell.Value();
  std::string body = CellHeader(ACell, AXFIndex);
  if (value.IsEmpty() || value.IsNull()) return TCellRecord{kRecordBLANK, std::move(body)};
  if (IsNonFinite(value)) {
    FmtAppendU8(body, kNumError);
    FmtAppendU8(body, 1);
    return TCellRecord{kRecordBOOLERR, std::move(body)};
  }
  if (value.IsNumeric()) {
    AppendF64(body, value.AsDouble());
    return TCellRecord{kRecordNUMBER, std::move(body)};
  }
  if (value.IsDate()) {
    AppendF64(body, DateTimeToSerial1900(value.AsDouble()));
    return TCellRecord{kRecordNUMBER, std::move(body)};
  }
  if (value.IsString()) {
    FmtAppendU32(body, ASSTIndex);
    return TCellRecord{kRecordLABELSST, std::move(body)};
  }
  if (value.IsBoolean()) {
    FmtAppendU8(body, value.AsBoolean() ? 1 : 0);
    FmtAppendU8(body, 0);
    return TCellRecord{kRecordBOOLERR, std::move(body)};
  }
  return std::nullopt;
}

std::vector<TCellRecord> MakeFormulaRecords(const TCell& ACell, uint16_t AXFIndex, const std::string& ATokens) {
  const TCellValue& value = ACell.Value();
  std::string body = CellHeader(ACell, AXFIndex);
  const bool textResult = value.IsString() && value.TextLength() > 0;
  if (IsNonFinite(value)) AppendNonNumberResult(body, kErrorResult, kNumError);
  else if (value.IsNumeric()) AppendF64(body, value.AsDouble());
  else if (value.IsDate()) AppendF64(body, DateTimeToSerial1900(value.AsDouble()));
  else if (value.IsBoolean()) AppendNonNumberResult(body, kBooleanResult, value.AsBoolean() ? 1 : 0);
  else if (textResult) AppendNonNumberResult(body, kStringResult, 0);
  else AppendNonNumberResult(body, kEmptyResult, 0);
  FmtAppendU16(body, kRecalculateOnLoad);
  FmtAppendU32(body, 0);
  FmtAppendU16(body, static_cast<uint16_t>(ATokens.size()));
  body += ATokens;
  std::vector<TCellRecord> records{{kRecordFORMULA, std::move(body)}};
  if (textResult) AppendStringRecords(TextOf(value), records);
  return records;
}

}  // namespace qm::xlswriter
