// TNameRecordList: the workbook's defined names (NAME records) in file
// order, whose positions are the name indexes formulas use. Sheet names
// (print areas, print titles and names of one sheet) follow their sheet
// when sheets are inserted or deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "gridxls/name_record.h"
#include "gridxls/record_lists.h"
#include "gridxls/sheet_info.h"

namespace qm::gridxls {

class TNameRecordList final : public TBaseRecordList {
 public:
  TNameRecord* Items(int32_t Index) const { return static_cast<TNameRecord*>(Item(Index)); }

  // SheetCount sheets inserted before BeforeSheet: names of the sheets
  // from BeforeSheet on move with them.
  void InsertSheets(int32_t BeforeSheet, int32_t SheetCount);
  // The names of the SheetCount deleted sheets from SheetIndex on go with
  // their sheets; those of later sheets move back, and the names left
  // refer to each other by their new numbers. Gives the 1-based numbers
  // the deleted names had, increasing, for the formulas of the sheets.
  std::vector<int32_t> DeleteSheets(int32_t SheetIndex, int32_t SheetCount);
  // A copy of every name of sheet SheetInfo.FormulaSheet for the copied
  // sheet SheetInfo.InsSheet, its references to the source sheet pointed at
  // the copy. The copies come last, so the indexes formulas use stay.
  void CopySheetNames(const TSheetInfo& SheetInfo);
};

}  // namespace qm::gridxls
