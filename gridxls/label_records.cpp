// Text cells: LABELSST records over the shared string table, and the LABEL
// and RSTRING records that carry their own text.
#include "gridxls/label_records.h"

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/sst.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Gives text cells their value, either through a counted entry in the shared string table or from
// the record's own bytes. A shared-table cell is bound by AttachToSST or by setting a text; from
// then on pSSTEntry, not the index in the data, says which string it holds. That index is brought
// up to date only in SaveToStream. Each bound record holds one reference, which copying adds and
// rebinding or destruction releases.
constexpr int32_t kIndexPos = 6;
constexpr int32_t kLabelSSTSize = 10;
constexpr int32_t kLabelTextPos = 6;

// The string at kLabelTextPos and the position after it.
TExcelString TextOf(const TBaseRecord& aRecord, int32_t& After) {
  const TBaseRecord* record = &aRecord;
  After = kLabelTextPos;
  TExcelString text(2, record, After);
  // The string must end in this record: After would otherwise be a position in a continuation,
  // while callers use it on the first record's data.
  if (record != &aRecord) RaiseXls(msg::ErrorReadingRecord);
  return text;
}

}  // namespace

// ---- TLabelSSTRecord --------------------------------------------------------

TLabelSSTRecord::TLabelSSTRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  if (DataSize() < kLabelSSTSize) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

std::unique_ptr<TLabelSSTRecord> TLabelSSTRecord::CreateFromData(uint16_t aRow, uint16_t aCol, uint16_t aXF,
                                                                 TSST* aSST) {
  auto record = TCellRecord::CreateFromData<TLabelSSTRecord>(xlr::LABELSST, kLabelSSTSize, aRow, aCol, aXF);
  record->SST = aSST;
  return record;
}

TLabelSSTRecord::~TLabelSSTRecord() {
  // Reaches into the table, so the table must outlive its bound cells.
  if (SST != nullptr && pSSTEntry >= 0) SST->Release(static_cast<uint32_t>(pSSTEntry));
}

void TLabelSSTRecord::AttachToSST(TSST* aSST) {
  const uint32_t index = GetCardinal(Data(), kIndexPos);
  // Checked before anything changes, so a bad index leaves the old binding intact.
  if (aSST == nullptr || index >= static_cast<uint32_t>(aSST->Count())) RaiseXls(msg::ExcelFileInvalid);
  // Releases the old entry while SST still names the table it came from; swapping the table first
  // would release it in the wrong one.
  PointAt(-1);
  SST = aSST;
  PointAt(aSST->EntryOffset(static_cast<int32_t>(index)));
  SST->AddRef(static_cast<uint32_t>(pSSTEntry));
}

void TLabelSSTRecord::PointAt(int64_t aEntry) {
  // Only releases the old entry; the caller must count the new one, as AttachToSST does with
  // AddRef and SetAsRichString through AddString.
  if (SST != nullptr && pSSTEntry >= 0) SST->Release(static_cast<uint32_t>(pSSTEntry));
  pSSTEntry = aEntry;
}

std::unique_ptr<TBaseRecord> TLabelSSTRecord::DoCopyTo() const {
  auto copy = std::make_unique<TLabelSSTRecord>(Id(), std::vector<uint8_t>(Data().begin(), Data().end()));
  copy->SST = SST;
  copy->pSSTEntry = pSSTEntry;
  // The copy's destructor will release the entry, so the copy needs a reference of its own.
  if (SST != nullptr && pSSTEntry >= 0) SST->AddRef(static_cast<uint32_t>(pSSTEntry));
  return copy;
}

void TLabelSSTRecord::SaveToStream(TOle2File& Workbook) {
  if (SST == nullptr || pSSTEntry < 0) RaiseXls(msg::LogicalError);
  // Entries are held by offset, so the index to store is asked of the table at save time.
  SetCardinal(Data(), kIndexPos, SST->SavedIndex(static_cast<uint32_t>(pSSTEntry)));
  TCellRecord::SaveToStream(Workbook);
}

TRichString TLabelSSTRecord::AsRichString() const {
  if (SST == nullptr || pSSTEntry < 0) return {};
  return SST->EntryValue(static_cast<uint32_t>(pSSTEntry));
}

std::u16string TLabelSSTRecord::AsString() const { return AsRichString().Value; }

TXlsVariant TLabelSSTRecord::GetValue() const { return AsString(); }

void TLabelSSTRecord::SetAsRichString(const TRichString& Value) {
  if (SST == nullptr) RaiseXls(msg::LogicalError);
  // The new entry is counted before the old one is let go, so that setting
  // the same text again never drops the entry in between.
  const int32_t index = SST->AddString(Value.Value, Value.RTFRuns);
  PointAt(SST->EntryOffset(index));
}

void TLabelSSTRecord::SetAsString(std::u16string_view Value) { SetAsRichString({std::u16string(Value), {}}); }

void TLabelSSTRecord::SetValue(const TXlsVariant& Value) { SetAsString(VarToText(Value)); }

// ---- LABEL and RSTRING ------------------------------------------------------

std::u16string TLabelRecord::AsString() const {
  int32_t after = 0;
  return TextOf(*this, after).Value();
}

TRichString TRStringRecord::AsRichString() const {
  int32_t after = 0;
  TRichString result;
  result.Value = TextOf(*this, after).Value();
  const uint16_t runs = GetWord(Data(), after);
  for (int32_t i = 0; i < runs; ++i)
    result.RTFRuns.push_back({GetWord(Data(), after + 2 + 4 * i), GetWord(Data(), after + 4 + 4 * i)});
  return result;
}

}  // namespace qm::gridxls
