// The external-reference table: loading its records, moving local entries
// with inserted and deleted sheets, and writing it back.
#include "gridxls/references.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_readers.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr uint16_t kLocalMarker = 0x0401;
constexpr int32_t kLocalSupBookSize = 4;
constexpr int32_t kMaxSheet = 65000;
constexpr uint16_t kNoSheet = 0xFFFE;
constexpr uint16_t kDeletedSheet = 0xFFFF;
constexpr int32_t kEntrySize = 6;
constexpr int32_t kEntriesPerRecord = 1370;

bool IsLocal(const TBaseRecord& SupBook) {
  return SupBook.DataSize() == kLocalSupBookSize && GetWord(SupBook.Data(), 2) == kLocalMarker;
}

uint16_t ReadWord(const TBaseRecord*& aRecord, int32_t& aPos) {
  uint8_t bytes[2];
  ReadRecordData(aRecord, aPos, 2, bytes);
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A sheet field of a local entry after SheetCount sheets were inserted
// before BeforeSheet (deleted from it on when negative).
void MoveSheetField(uint16_t& Field, int32_t BeforeSheet, int32_t SheetCount) {
  if (SheetCount < 0 && Field >= BeforeSheet && Field < BeforeSheet - SheetCount) Field = kDeletedSheet;
  else if (Field < kNoSheet && Field >= BeforeSheet) IncWordVarChecked(Field, SheetCount, kMaxSheet);
}

}  // namespace

void TReferences::Clear() {
  FSupBooks.clear();
  FExternRefs.clear();
  LocalSupBook = -1;
}

void TReferences::AddSupBook(std::unique_ptr<TBaseRecord> aRecord) {
  if (IsLocal(*aRecord)) LocalSupBook = static_cast<int32_t>(FSupBooks.size());
  FSupBooks.push_back({std::move(aRecord), {}});
}

void TReferences::AddExternName(std::unique_ptr<TBaseRecord> aRecord) {
  if (FSupBooks.empty()) RaiseXls(msg::ExcelFileInvalid);
  FSupBooks.back().ExternNames.push_back(std::move(aRecord));
}

void TReferences::AddExternRef(const TBaseRecord& aRecord) {
  const TBaseRecord* link = &aRecord;
  int32_t pos = 0;
  const uint16_t count = ReadWord(link, pos);
  for (uint16_t i = 0; i < count; ++i) {
    TExternRef entry;
    entry.SupBookRecord = ReadWord(link, pos);
    entry.FirstSheet = ReadWord(link, pos);
    entry.LastSheet = ReadWord(link, pos);
    FExternRefs.push_back(entry);
  }
}

int32_t TReferences::GetSheet(uint16_t SheetRef) const {
  if (SheetRef >= FExternRefs.size()) return -1;
  const TExternRef& entry = FExternRefs[SheetRef];
  if (LocalSupBook < 0 || entry.SupBookRecord != LocalSupBook || entry.FirstSheet != entry.LastSheet) return -1;
  return entry.FirstSheet < kNoSheet ? entry.FirstSheet : -1;
}

uint16_t TReferences::SetSheet(uint16_t Sheet) {
  if (LocalSupBook < 0) RaiseXls(msg::ExcelFileInvalid);
  return LocalEntry(Sheet, Sheet);
}

uint16_t TReferences::AddSheet(int32_t SheetCount, int32_t FirstSheet, int32_t LastSheet) {
  if (LocalSupBook < 0) {
    std::vector<uint8_t> data(kLocalSupBookSize);
    SetWord(data, 0, SheetCount);
    SetWord(data, 2, kLocalMarker);
    AddSupBook(std::make_unique<TBaseRecord>(xlr::SUPBOOK, std::move(data)));
  }
  return LocalEntry(static_cast<uint16_t>(FirstSheet), static_cast<uint16_t>(LastSheet));
}

uint16_t TReferences::LocalEntry(uint16_t FirstSheet, uint16_t LastSheet) {
  const uint16_t local = static_cast<uint16_t>(LocalSupBook);
  for (std::size_t i = 0; i < FExternRefs.size(); ++i) {
    const TExternRef& entry = FExternRefs[i];
    if (entry.SupBookRecord == local && entry.FirstSheet == FirstSheet && entry.LastSheet == LastSheet)
      return static_cast<uint16_t>(i);
  }
  FExternRefs.push_back({local, FirstSheet, LastSheet});
  return static_cast<uint16_t>(FExternRefs.size() - 1);
}

void TReferences::InsertSheets(int32_t BeforeSheet, int32_t SheetCount) {
  if (LocalSupBook < 0) return;
  for (TExternRef& entry : FExternRefs) {
    if (entry.SupBookRecord != LocalSupBook) continue;
    MoveSheetField(entry.FirstSheet, BeforeSheet, SheetCount);
    MoveSheetField(entry.LastSheet, BeforeSheet, SheetCount);
  }
  IncWordChecked(FSupBooks[static_cast<std::size_t>(LocalSupBook)].Record->Data(), 0, SheetCount, kMaxSheet);
}

void TReferences::SaveToStream(TOle2File& DataStream) {
  for (TSupBook& book : FSupBooks) {
    book.Record->SaveToStream(DataStream);
    for (const std::unique_ptr<TBaseRecord>& name : book.ExternNames) name->SaveToStream(DataStream);
  }
  const int32_t total = EntryCount();
  for (int32_t first = 0; first < total; first += kEntriesPerRecord) {
    const int32_t inGroup = std::min(kEntriesPerRecord, total - first);
    if (first == 0) {
      DataStream.WriteHeader(xlr::EXTERNSHEET, static_cast<uint16_t>(2 + inGroup * kEntrySize));
      DataStream.Write16(static_cast<uint16_t>(total));
    } else {
      DataStream.WriteHeader(xlr::CONTINUE, static_cast<uint16_t>(inGroup * kEntrySize));
    }
    for (int32_t i = first; i < first + inGroup; ++i) {
      const TExternRef& entry = FExternRefs[static_cast<std::size_t>(i)];
      DataStream.Write16(entry.SupBookRecord);
      DataStream.Write16(entry.FirstSheet);
      DataStream.Write16(entry.LastSheet);
    }
  }
}

int64_t TReferences::TotalSize() const {
  int64_t size = 0;
  for (const TSupBook& book : FSupBooks) {
    size += book.Record->TotalSize();
    for (const std::unique_ptr<TBaseRecord>& name : book.ExternNames) size += name->TotalSize();
  }
  const int64_t n = EntryCount();
  if (n > 0) size += RecordHeaderSize * ((kEntrySize * n - 1) / (kEntrySize * kEntriesPerRecord)) + kEntrySize * n + 6;
  return size;
}

}  // namespace qm::gridxls
