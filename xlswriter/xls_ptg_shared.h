// The shared formulas of a workbook as read from its SHRFMLA records: the
// cells each one covers and its parsed-expression bytes, which cells whose
// FORMULA record points to a shared formula are decoded from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::xlswriter {

struct TXLSSharedFormula {
  uint16_t SheetIndex = 0;
  uint16_t rwFirst = 0;
  uint16_t rwLast = 0;
  uint8_t colFirst = 0;
  uint8_t colLast = 0;
  std::string BinaryData;
};

class TXLSSharedFormulas {
 public:
  // ABinaryData is a SHRFMLA body: u16 first row, u16 last row, u8 first
  // column, u8 last column, four bytes the decoder does not need, then the
  // formula bytes. A body too short to hold its fixed fields is not kept.
  void AddSharedFormula(uint16_t ASheetIndex, std::string_view ABinaryData);
  // The bytes of the first shared formula of the sheet whose rectangle
  // (bounds included) holds the cell; empty when none does.
  std::string GetSharedFormulaData(uint16_t ASheetIndex, uint16_t ARow, uint8_t AColumn) const;
  int Count() const { return static_cast<int>(FFormulas.size()); }
  void Clear() { FFormulas.clear(); }

 private:
  std::vector<TXLSSharedFormula> FFormulas;
};

}  // namespace qm::xlswriter
