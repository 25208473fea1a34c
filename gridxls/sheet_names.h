// TSheetNameList: the sorted index of the sheet names of one workbook. It
// refuses a name that is already taken, makes up numbered names for new
// sheets (Sheet, then Sheet1, Sheet2 ... as far as they are free) and
// renames. MakeValidSheetName turns any text into an acceptable name.
//
// Names are compared without regard to letter case, as spreadsheet
// programs do: "Data" and "DATA" cannot both name sheets of one workbook.
// The index orders shorter names first and names of equal length by their
// case-folded UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gridxls/base_list.h"

namespace qm::gridxls {

// A name as a root and a number: the full name is S, followed by n in
// decimal when n is not 0. Only generated names have a number.
struct TWideContainer {
  std::u16string S;
  int32_t n = 0;
  std::u16string FullName() const;
};

class TSheetNameList : public TBaseList<TWideContainer> {
 public:
  // Raises "Sheet name already exists: %s" when aName is taken.
  void Add(std::u16string_view aName);
  // Adds and returns a free name built on aName.
  std::u16string AddUniqueName(std::u16string_view aName);
  // Raises "Invalid sheet: %s" when the list does not hold SheetName.
  void DeleteSheet(std::u16string_view SheetName);
  // Nothing when the names are equal; a NewName taken by another sheet
  // raises "Sheet name already exists: %s" and changes nothing.
  void Rename(std::u16string_view OldName, std::u16string_view NewName);
  void Clear();

  // Binary searches by full name and by root: true when an entry matches;
  // Index is the first position whose key does not order before S.
  virtual bool FindFullString(std::u16string_view S, int32_t& Index) const;
  virtual bool FindRootString(std::u16string_view S, int32_t& Index) const;

 private:
  template <class TKey>
  bool Search(std::u16string_view S, int32_t& Index, TKey Key) const;
};

// At most 31 characters; "/", "\", "?", "[", "]" and "*" become "_" and ":"
// becomes "."; apostrophes at either end are dropped, and a name left
// empty becomes "Sheet".
std::u16string MakeValidSheetName(std::u16string_view aName);

// Negative, 0 or positive as A orders before, with or after B in the
// index.
int32_t CompareSheetNames(std::u16string_view A, std::u16string_view B);

}  // namespace qm::gridxls
