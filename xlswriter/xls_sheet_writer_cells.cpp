// Cell records from cell values.
#include "xlswriter/xls_sheet_writer_cells.h"

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_fmt_bytes.h"

namespace qm::xlswriter {

namespace {

// 1 March 1900 in days since 30 December 1899.
constexpr platform::TDateTime kFirstOfMarch1900 = 61;

std::string CellHeader(const TCell& ACell, uint16_t AXFIndex) {
  std::string body;
  FmtAppendU16(body, ACell.Row());
  FmtAppendU16(body, ACell.Col());
  FmtAppendU16(body, AXFIndex);
  return body;
}

}  // namespace

double DateTimeToSerial1900(platform::TDateTime ADate) {
  return ADate < kFirstOfMarch1900 ? ADate - 1 : ADate;
}

std::optional<TCellRecord> MakeCellRecord(const TCell& ACell, uint16_t AXFIndex, uint32_t ASSTIndex) {
  const TCellValue& value = ACell.Value();
  std::string body = CellHeader(ACell, AXFIndex);
  if (value.IsEmpty() || value.IsNull()) return TCellRecord{TBiffRecordId::BLANK, std::move(body)};
  if (value.IsNumeric()) {
    AppendF64(body, value.AsDouble());
    return TCellRecord{TBiffRecordId::NUMBER, std::move(body)};
  }
  if (value.IsDate()) {
    AppendF64(body, DateTimeToSerial1900(value.AsDouble()));
    return TCellRecord{TBiffRecordId::NUMBER, std::move(body)};
  }
  if (value.IsString()) {
    FmtAppendU32(body, ASSTIndex);
    return TCellRecord{TBiffRecordId::LABELSST, std::move(body)};
  }
  if (value.IsBoolean()) {
    FmtAppendU8(body, value.AsBoolean() ? 1 : 0);
    FmtAppendU8(body, 0);
    return TCellRecord{TBiffRecordId::BOOLERR, std::move(body)};
  }
  return std::nullopt;
}

}  // namespace qm::xlswriter
