// TReferences: the workbook's table of external references. 3-D references
// in formulas and names carry an index into the EXTERNSHEET table, whose
// entries name a SUPBOOK (this workbook, an add-in or another workbook)
// and a range of its sheets; EXTERNNAME records follow their SUPBOOK.
// When sheets of this workbook are inserted or deleted the entries of the
// local SUPBOOK move with them, so that every reference keeps its sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gridxls/base_record.h"

namespace qm::gridxls {

class TOle2File;
class TNameRecordList;

// The name of sheet Index of this workbook.
using TLocalSheetName = std::function<std::u16string(int32_t Index)>;

namespace xlr {
inline constexpr uint16_t SUPBOOK = 0x01AE;
inline constexpr uint16_t EXTERNNAME = 0x0023;
inline constexpr uint16_t EXTERNSHEET = 0x0017;
}  // namespace xlr

// One EXTERNSHEET entry. 0xFFFE and 0xFFFF in a sheet field are no sheet
// numbers (workbook-level entries, deleted sheets).
struct TExternRef {
  uint16_t SupBookRecord = 0;
  uint16_t FirstSheet = 0;
  uint16_t LastSheet = 0;
};

class TReferences {
 public:
  void Clear();
  void AddSupBook(std::unique_ptr<TBaseRecord> aRecord);
  // Joins the last SUPBOOK; without one raises "Error reading Excel
  // records. File invalid".
  void AddExternName(std::unique_ptr<TBaseRecord> aRecord);
  // Appends the entries of an EXTERNSHEET record (read across its
  // CONTINUE records).
  void AddExternRef(const TBaseRecord& aRecord);

  int32_t EntryCount() const { return static_cast<int32_t>(FExternRefs.size()); }
  const TExternRef& Entry(int32_t Index) const { return FExternRefs.at(static_cast<std::size_t>(Index)); }
  // The sheet of a local entry naming one sheet; -1 for any other entry
  // and for an index beyond the table.
  int32_t GetSheet(uint16_t SheetRef) const;
  // The first local entry naming Sheet alone, appended when there is none.
  // Only a workbook with a local SUPBOOK has local entries to copy.
  uint16_t SetSheet(uint16_t Sheet);
  // The first local entry for sheets FirstSheet..LastSheet, appended when
  // there is none; a workbook without a local SUPBOOK first gets one for
  // SheetCount sheets.
  uint16_t AddSheet(int32_t SheetCount, int32_t FirstSheet, int32_t LastSheet);

  // The prefix of a 3-D reference through entry SheetRef, such as
  // "'Sheet1'!" or "'C:\dir\[Book.xls]Sheet1'!"; empty for deleted sheets.
  // An entry outside the table raises "The index "%d" of the property "%s"
  // is not in the range %d-%d".
  std::u16string GetSheetName(int32_t SheetRef, const TLocalSheetName& LocalSheetName) const;
  // The text of name NameIndex: a defined name of this workbook for a
  // negative SheetRef or a local entry, else an EXTERNNAME of the entry's
  // book. Indexes outside their lists raise as above.
  std::u16string GetName(int32_t SheetRef, int32_t NameIndex, const TNameRecordList& Names) const;

  // SheetCount sheets inserted before BeforeSheet (deleted from it on when
  // negative): local entries on deleted sheets become 0xFFFF, those after
  // them move; the local SUPBOOK's sheet count follows. Raises "Too many
  // entries for this kind of record" past sheet 65000.
  void InsertSheets(int32_t BeforeSheet, int32_t SheetCount);

  // Every SUPBOOK with its EXTERNNAME records, then the EXTERNSHEET table
  // in groups of at most 1370 entries (the first as EXTERNSHEET, the others
  // as CONTINUE records).
  void SaveToStream(TOle2File& DataStream);
  int64_t TotalSize() const;

 private:
  // The first local entry for the sheets, appended when there is none.
  uint16_t LocalEntry(uint16_t FirstSheet, uint16_t LastSheet);
  struct TSupBook {
    std::unique_ptr<TBaseRecord> Record;
    std::vector<std::unique_ptr<TBaseRecord>> ExternNames;
  };

  const TExternRef& CheckedEntry(int32_t SheetRef) const;
  const TSupBook& CheckedSupBook(const TExternRef& Entry) const;
  // The name of sheet SheetIndex of an outside book as its SUPBOOK lists
  // it; empty for an index the book does not have.
  static std::u16string OutsideSheetName(const TBaseRecord& SupBook, int32_t SheetIndex);

  std::vector<TSupBook> FSupBooks;
  std::vector<TExternRef> FExternRefs;
  int32_t LocalSupBook = -1;
};

}  // namespace qm::gridxls
