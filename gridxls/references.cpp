// The external-reference table: loading its records, moving local entries
// with inserted and deleted sheets, and writing it back.
#include "gridxls/references.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/formula_sheet_prefix.h"
#include "gridxls/name_record_list.h"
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
// With the leading count word, 1370 entries take 2 + 1370 * 6 = 8222 bytes, which fits the 8224
// data bytes a BIFF8 record may hold.
constexpr int32_t kEntriesPerRecord = 1370;

bool IsLocal(const TBaseRecord& SupBook) {
  return SupBook.DataSize() == kLocalSupBookSize && GetWord(SupBook.Data(), 2) == kLocalMarker;
}

// Goes through ReadRecordData so that a word may be split between two links; the low byte comes
// first.
uint16_t ReadWord(const TBaseRecord*& aRecord, int32_t& aPos) {
  uint8_t bytes[2];
  ReadRecordData(aRecord, aPos, 2, bytes);
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A sheet field of a local entry after SheetCount sheets were inserted
// before BeforeSheet (deleted from it on when negative).
void MoveSheetField(uint16_t& Field, int32_t BeforeSheet, int32_t SheetCount) {
  // The deleted range is tested first, so that only sheets behind it are renumbered. With
  // BeforeSheet 3 and SheetCount -2, fields 3 and 4 become 0xFFFF, 5 becomes 3 and 2 stays. The
  // kNoSheet test below keeps the two special values from being shifted like sheet numbers.
  if (SheetCount < 0 && Field >= BeforeSheet && Field < BeforeSheet - SheetCount) Field = kDeletedSheet;
  else if (Field < kNoSheet && Field >= BeforeSheet) IncWordVarChecked(Field, SheetCount, kMaxSheet);
}

}  // namespace

// LocalSupBook is an index into FSupBooks, so it has to be reset together with the list.
void TReferences::Clear() {
  FSupBooks.clear();
  FExternRefs.clear();
  LocalSupBook = -1;
}

void TReferences::AddSupBook(std::unique_ptr<TBaseRecord> aRecord) {
  // The index is taken before the push, so it is the position the record is about to get. Should
  // several records have the local form, the last one added counts.
  if (IsLocal(*aRecord)) LocalSupBook = static_cast<int32_t>(FSupBooks.size());
  FSupBooks.push_back({std::move(aRecord), {}});
}

void TReferences::AddExternName(std::unique_ptr<TBaseRecord> aRecord) {
  if (FSupBooks.empty()) RaiseXls(msg::ExcelFileInvalid);
  FSupBooks.back().ExternNames.push_back(std::move(aRecord));
}

// Entries are appended in file order and equal ones are not merged, because references name them
// by position. A further EXTERNSHEET record continues the numbering of the one before.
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
  // The four bytes built here are just what IsLocal looks for, so AddSupBook sets LocalSupBook and
  // LocalEntry can use it. The new SUPBOOK goes to the end of the list, which leaves the book
  // indexes in existing entries valid.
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
  // Formulas and names store the position returned here, so a new entry may only go to the end;
  // inserting or removing one in the middle would redirect existing references.
  for (std::size_t i = 0; i < FExternRefs.size(); ++i) {
    const TExternRef& entry = FExternRefs[i];
    if (entry.SupBookRecord == local && entry.FirstSheet == FirstSheet && entry.LastSheet == LastSheet)
      return static_cast<uint16_t>(i);
  }
  if (FExternRefs.size() > UINT16_MAX) RaiseXls(msg::TooManyEntries, {EntryCount(), int64_t{UINT16_MAX}});
  FExternRefs.push_back({local, FirstSheet, LastSheet});
  return static_cast<uint16_t>(FExternRefs.size() - 1);
}

const TExternRef& TReferences::CheckedEntry(int32_t SheetRef) const {
  if (SheetRef < 0 || SheetRef >= EntryCount())
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{SheetRef}, std::u16string(u"Sheet Reference"), int64_t{0}, int64_t{EntryCount()}});
  return FExternRefs[static_cast<std::size_t>(SheetRef)];
}

const TReferences::TSupBook& TReferences::CheckedSupBook(const TExternRef& Entry) const {
  const auto count = static_cast<int64_t>(FSupBooks.size());
  if (Entry.SupBookRecord >= count)
    RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{Entry.SupBookRecord}, std::u16string(u"idx"), int64_t{0}, count - 1});
  return FSupBooks[Entry.SupBookRecord];
}

std::u16string TReferences::OutsideSheetName(const TBaseRecord& SupBook, int32_t SheetIndex) {
  if (SheetIndex < 0 || SupBook.DataSize() < 2 || SheetIndex >= GetWord(SupBook.Data(), 0)) return {};
  const TBaseRecord* link = &SupBook;
  // Starts after the sheet count. Each TExcelString read moves link and pos past one string, so
  // SheetIndex 1 skips the path and the name of sheet 0 and returns the string after them.
  int32_t pos = 2;
  // The book's path comes first, then the names of its sheets.
  for (int32_t skipped = 0; skipped <= SheetIndex; ++skipped) TExcelString(2, link, pos);
  return TExcelString(2, link, pos).Value();
}

std::u16string TReferences::GetSheetName(int32_t SheetRef, const TLocalSheetName& LocalSheetName) const {
  const TExternRef& entry = CheckedEntry(SheetRef);
  const TSupBook& book = CheckedSupBook(entry);
  const bool local = entry.SupBookRecord == LocalSupBook;
  // Sheet fields 0xFFFE and 0xFFFF name no sheet.
  auto sheetName = [&](uint16_t Field) -> std::u16string {
    // As a signed word 0xFFFE is -2 and 0xFFFF is -1, so the sign test catches both before a name
    // is looked up.
    const auto sheet = static_cast<int16_t>(Field);
    if (sheet < 0) return {};
    if (!local) return OutsideSheetName(*book.Record, sheet);
    return LocalSheetName(sheet);
  };
  std::u16string bookName;
  // IsLocal is asked as well because LocalSupBook holds just one index: another SUPBOOK of the
  // local form has only four bytes and no path to read. The size test comes before the word at
  // offset 2 is fetched, and a book with 0x3A01 there gets no book name either.
  if (!local && !IsLocal(*book.Record) && book.Record->DataSize() >= 4 && GetWord(book.Record->Data(), 2) != 0x3A01) {
    const TBaseRecord* link = book.Record.get();
    int32_t pos = 2;
    bookName = DecodeBookPath(TExcelString(2, link, pos).Value());
  }
  const std::u16string first = sheetName(entry.FirstSheet);
  const std::u16string last = entry.LastSheet != entry.FirstSheet ? sheetName(entry.LastSheet) : std::u16string();
  return SheetReferencePrefix(bookName, first, last);
}

std::u16string TReferences::GetName(int32_t SheetRef, int32_t NameIndex, const TNameRecordList& Names) const {
  const TSupBook* book = nullptr;
  if (SheetRef >= 0) {
    const TExternRef& entry = CheckedEntry(SheetRef);
    // The pointer stays null for a negative SheetRef and for a local entry, and both then lead to
    // the defined names. A LocalSupBook of -1 equals no unsigned book index, so without a local
    // SUPBOOK an entry is looked up in its own book's EXTERNNAME list.
    if (entry.SupBookRecord != LocalSupBook) book = &CheckedSupBook(entry);
  }
  if (book == nullptr) {
    if (NameIndex < 0 || NameIndex >= Names.Count())
      RaiseXls(msg::PropertyIndexOutOfRange,
               {int64_t{NameIndex}, std::u16string(u"Name Index"), int64_t{0}, int64_t{Names.Count() - 1}});
    return Names.Items(NameIndex)->Name();
  }
  const auto count = static_cast<int64_t>(book->ExternNames.size());
  if (NameIndex < 0 || NameIndex >= count)
    RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{NameIndex}, std::u16string(u"Name Index"), int64_t{0}, count - 1});
  // EXTERNNAME: the length at offset 6, the option byte at 7, the characters.
  const TBaseRecord* link = book->ExternNames[static_cast<std::size_t>(NameIndex)].get();
  int32_t pos = 6;
  return TExcelString(1, link, pos).Value();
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
  // Each EXTERNNAME has to follow its own SUPBOOK, since AddExternName joins a name to the last
  // book added when the records are loaded.
  for (TSupBook& book : FSupBooks) {
    book.Record->SaveToStream(DataStream);
    for (const std::unique_ptr<TBaseRecord>& name : book.ExternNames) name->SaveToStream(DataStream);
  }
  const int32_t total = EntryCount();
  // An empty table writes no EXTERNSHEET record at all. The total stands only in the first record;
  // the CONTINUE records hold bare entries, as AddExternRef reads them.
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
  // Has to match what SaveToStream writes. The 6 is the first record's header and count word, and
  // the division gives the number of CONTINUE records: 1370 entries make 8219 / 8220 = 0, 1371
  // make 8225 / 8220 = 1.
  if (n > 0) size += RecordHeaderSize * ((kEntrySize * n - 1) / (kEntrySize * kEntriesPerRecord)) + kEntrySize * n + 6;
  return size;
}

}  // namespace qm::gridxls
