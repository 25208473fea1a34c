// The record base class and its plain descendants.
#include "gridxls/base_record.h"

#include "gridxls/ole2_file.h"
#include "gridxls/record_lists.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// The limit comes from the record header, whose size field has 16 bits. The check reads the member
// because the argument has already been moved from.
TBaseRecord::TBaseRecord(uint16_t aId, std::vector<uint8_t> aData) : fId(aId), fData(std::move(aData)) {
  if (fData.size() > UINT16_MAX) RaiseXls(msg::InvalidRecordId, {int64_t{aId}});
}

TBaseRecord::~TBaseRecord() {
  // A long chain is freed link by link, not by recursion.
  std::unique_ptr<TContinueRecord> next = std::move(fContinue);
  while (next) next = std::move(static_cast<TBaseRecord&>(*next).fContinue);
}

// The check comes before the move, so a call that raises leaves the old data in place. The
// continuation chain is not touched.
void TBaseRecord::SetData(std::vector<uint8_t> aData) {
  if (aData.size() > UINT16_MAX) RaiseXls(msg::InvalidRecordId, {int64_t{fId}});
  fData = std::move(aData);
}

std::unique_ptr<TBaseRecord> TBaseRecord::CreateLike(uint16_t aId, std::vector<uint8_t> aData) const {
  return std::make_unique<TBaseRecord>(aId, std::move(aData));
}

// The virtual CreateLike gives the copy its class, but it receives only the id and the data.
// Anything else a descendant holds must be rebuilt by its constructor or by its own DoCopyTo.
std::unique_ptr<TBaseRecord> TBaseRecord::DoCopyTo() const {
  std::unique_ptr<TBaseRecord> copy = CreateLike(fId, fData);
  TBaseRecord* link = copy.get();
  for (const TBaseRecord* from = fContinue.get(); from != nullptr; from = from->fContinue.get()) {
    link->fContinue = std::make_unique<TContinueRecord>(from->fId, from->fData);
    link = link->fContinue.get();
  }
  return copy;
}

// Each link is written with its own header and size, so the chain keeps the cuts it was read with.
void TBaseRecord::SaveToStream(TOle2File& Workbook) {
  for (const TBaseRecord* link = this; link != nullptr; link = link->fContinue.get())
    link->SaveDataToStream(Workbook, link->fData);
}

// A record of 10 bytes with one continuation of 6 counts 4 + 10 + 4 + 6 = 24, and 16 without
// headers.
int32_t TBaseRecord::TotalSize() const {
  int32_t size = 0;
  for (const TBaseRecord* link = this; link != nullptr; link = link->fContinue.get())
    size += RecordHeaderSize + link->DataSize();
  return size;
}

int32_t TBaseRecord::TotalSizeNoHeaders() const {
  int32_t size = 0;
  for (const TBaseRecord* link = this; link != nullptr; link = link->fContinue.get()) size += link->DataSize();
  return size;
}

// A longer chain is built by adding to its last link, not to the first record again.
void TBaseRecord::AddContinue(std::unique_ptr<TContinueRecord> aContinue) {
  if (fContinue) RaiseXls(msg::MoreThanOneContinue);
  fContinue = std::move(aContinue);
}

void TBaseRecord::SaveDataToStream(TOle2File& Workbook, std::span<const uint8_t> aData) const {
  // Checked before anything is written, as the cast below would otherwise cut the size and the
  // header would not match the data.
  if (aData.size() > UINT16_MAX) RaiseXls(msg::InvalidRecordId, {int64_t{fId}});
  Workbook.WriteHeader(fId, static_cast<uint16_t>(aData.size()));
  if (!aData.empty()) Workbook.WriteMem(aData.data(), static_cast<int32_t>(aData.size()));
}

void TIgnoreRecord::SaveToStream(TOle2File&) {}

// The id 0 and the empty data are placeholders that are not written, because SaveToStream writes
// the list instead. The list is only pointed to, so it must outlive the record.
std::unique_ptr<TSubListRecord> TSubListRecord::CreateAndAssign(TBaseRecordList* aSubList) {
  auto record = std::make_unique<TSubListRecord>(uint16_t{0}, std::vector<uint8_t>{});
  record->FSubList = aSubList;
  return record;
}

void TSubListRecord::SaveToStream(TOle2File& Workbook) {
  if (FSubList != nullptr) FSubList->SaveToStream(Workbook);
}

}  // namespace qm::gridxls
