// TSheets: the ordered list of a workbook's sheets. Every sheet's Index is
// its position in the list after each change; sheet names are unique
// without regard to letter case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_sheet.h"

namespace qm::xlswriter {

class TWorkbook;

class TSheets {
 public:
  explicit TSheets(TWorkbook* AWbk) : FWbk(AWbk) {}
  TSheets(const TSheets&) = delete;
  TSheets& operator=(const TSheets&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FSheets.size()); }
  // Throws Exception "List index (Index) out of bounds !" outside
  // 0..Count-1.
  TSheet& GetItem(int32_t Index) const;

  // Appends a sheet of that name, neither selected nor hidden. A name the
  // rule refuses throws EXLSError before anything changes.
  TSheet& Add(const std::u16string& ASheetName);
  // Add, then Move to ADestInd.
  TSheet& AddTo(int32_t ADestInd, const std::u16string& ASheetName);
  // Takes the sheet out and puts it back at ADestInd; throws EListError
  // when either index is outside 0..Count-1.
  void Move(int32_t ASourceInd, int32_t ADestInd);
  // A new sheet named ANewSheetName with the source's contents
  // (TSheet::Assign), inserted at ADestInd (0..Count). Throws EXLSError for
  // a refused name, Exception for a bad source and EListError for a bad
  // destination, each before anything changes.
  TSheet& Copy(int32_t ASourceInd, int32_t ADestInd, const std::u16string& ANewSheetName);
  // Throws EListError outside 0..Count-1. No other sheet becomes selected.
  void Delete(int32_t Ind);
  // An unknown name does nothing.
  void DeleteByName(const std::u16string& ASheetName);
  void Clear() { FSheets.clear(); }

  // The first sheet with exactly this name (letter case counts), or
  // nullptr.
  TSheet* FindByName(const std::u16string& ASheetName) const;

  // The sheet-name rule (SheetNameFormError), and no other sheet than
  // AExcept may have the name in any letter case. EXLS_NOERROR,
  // EXLS_BADSHEETNAME or EXLS_BADSHEETNAMELENGTH.
  TXLSErrorCode CheckSheetName(const std::u16string& AName, const TSheet* AExcept = nullptr) const;

  // The sheet positions ordered by their names as 8-bit text, for the
  // workbook's name table. Sheets whose names convert to the same text
  // keep their workbook order, so each sheet appears once.
  std::vector<int32_t> IndexesInNameOrder() const;

 private:
  std::unique_ptr<TSheet> MakeNamedSheet(const std::u16string& ASheetName);
  void CheckListIndex(int32_t Index, int32_t AUpperBound) const;
  void Renumber();

  TWorkbook* FWbk;
  std::vector<std::unique_ptr<TSheet>> FSheets;
};

}  // namespace qm::xlswriter
