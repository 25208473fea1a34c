// Formula cells kept whole with their attached records.
#include "gridxls/kept_formula_record.h"

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/excel_string.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps a formula cell and its attached records together through reading, copying and saving.
// Attach fills an owned list in stream order, which GetValue searches for cached text and
// SaveToStream writes out after the cell itself. TotalSize has to count exactly what SaveToStream
// writes, so the two change together.
constexpr int32_t kFormulaMinSize = 20;
constexpr int32_t kResultPos = 6;
constexpr uint16_t kNotANumber = 0xFFFF;

// A record's bytes as the stream had them, whatever its class writes.
void WriteWhole(const TBaseRecord& aRecord, TOle2File& Workbook) {
  // Walks the Continue chain, since a long record is split over several links and each is written
  // with its own header.
  for (const TBaseRecord* link = &aRecord; link != nullptr; link = link->Continue())
    link->SaveDataToStream(Workbook, link->Data());
}

int32_t WholeSize(const TBaseRecord& aRecord) {
  int32_t size = 0;
  for (const TBaseRecord* link = &aRecord; link != nullptr; link = link->Continue())
    size += RecordHeaderSize + link->DataSize();
  return size;
}

}  // namespace

TKeptFormulaRecord::TKeptFormulaRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  if (DataSize() < kFormulaMinSize) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

void TKeptFormulaRecord::Attach(std::unique_ptr<TBaseRecord> aRecord) { fAttached.push_back(std::move(aRecord)); }

const TBaseRecord* TKeptFormulaRecord::AttachedRecord(uint16_t aId) const {
  for (const auto& record : fAttached)
    if (record->Id() == aId) return record.get();
  return nullptr;
}

TXlsVariant TKeptFormulaRecord::GetValue() const {
  // The top word decides first: at byte 12, anything but 0xFFFF means bytes 6 to 13 are a plain
  // double. With 0xFFFF there, byte 6 = 1 and byte 8 = 1 read as true.
  if (GetWord(Data(), kResultPos + 6) != kNotANumber) return GetDouble(Data(), kResultPos);
  const uint8_t value = GetByte(Data(), kResultPos + 2);
  switch (GetByte(Data(), kResultPos)) {
    case 0:
      if (const TBaseRecord* text = AttachedRecord(xlr::STRING)) {
        const TBaseRecord* record = text;
        int32_t pos = 0;
        return TExcelString(2, record, pos).Value();
      }
      return std::u16string();
    case 1: return value != 0;
    case 2: return ErrorCodeText(value);
    default: return std::u16string();
  }
}

std::unique_ptr<TBaseRecord> TKeptFormulaRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = TCellRecord::DoCopyTo();
  auto& formula = static_cast<TKeptFormulaRecord&>(*copy);
  // Attached records are cloned because each formula owns its own list.
  for (const auto& record : fAttached) formula.fAttached.push_back(record->CopyTo());
  return copy;
}

void TKeptFormulaRecord::SaveToStream(TOle2File& Workbook) {
  TCellRecord::SaveToStream(Workbook);
  for (const auto& record : fAttached) WriteWhole(*record, Workbook);
}

int32_t TKeptFormulaRecord::TotalSize() const {
  int32_t size = TCellRecord::TotalSize();
  for (const auto& record : fAttached) size += WholeSize(*record);
  return size;
}

}  // namespace qm::gridxls
