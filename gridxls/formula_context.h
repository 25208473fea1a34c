// What formula text needs from the workbook around a formula: the records
// that PtgExp and PtgTbl point to, the texts of names and of 3-D sheet
// prefixes, and the reference entries of sheet ranges. The cell store
// implements it over the workbook's reference table; tests use a fake.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::gridxls {

class TFormulaContext {
 public:
  virtual ~TFormulaContext() = default;

  // The data of the ARRAY (TABLE) record whose range starts at the 0-based
  // Row and Col; raises when there is none.
  virtual std::span<const uint8_t> ArrayFormula(int32_t Row, int32_t Col) const = 0;
  virtual std::span<const uint8_t> TableFormula(int32_t Row, int32_t Col) const = 0;
  // The text of name NameIndex (0-based): a defined name of the workbook
  // when ExternSheet is negative, else a name of that reference entry's book.
  virtual std::u16string GetName(int32_t ExternSheet, int32_t NameIndex) const = 0;
  // The prefix of a 3-D reference, such as "'Sheet1'!", or empty.
  virtual std::u16string GetSheetName(int32_t ExternSheet) const = 0;
  // The 0-based index of the sheet of that name, compared without regard to
  // case; false when there is none.
  virtual bool FindSheet(std::u16string_view Name, int32_t& Sheet) const = 0;
  // The index of the reference entry for sheets FirstSheet..LastSheet of
  // this workbook, added when there is none yet.
  virtual uint16_t AddExternSheet(int32_t FirstSheet, int32_t LastSheet) = 0;
};

}  // namespace qm::gridxls
