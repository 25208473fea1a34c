// The shared formulas of a workbook.
#include "xlswriter/xls_ptg_shared.h"

#include "xlswriter/xls_fmt_bytes.h"

namespace qm::xlswriter {

namespace {
// Keeps shared formulas in the order they were added and finds the one covering a cell by linear
// search. The formula bytes are copied on the way in and out, so neither the record buffer nor a
// later Clear affects them.
constexpr size_t kFormulaOffset = 10;
}  // namespace

void TXLSSharedFormulas::AddSharedFormula(uint16_t ASheetIndex, std::string_view ABinaryData) {
  // The fixed fields take 2 + 2 + 1 + 1 + 4 = 10 bytes. A body of exactly 10 is kept with empty
  // BinaryData, which a lookup returns just as it does for no match.
  if (ABinaryData.size() < kFormulaOffset) return;
  TXLSSharedFormula Formula;
  Formula.SheetIndex = ASheetIndex;
  Formula.rwFirst = FmtReadU16(ABinaryData, 0);
  Formula.rwLast = FmtReadU16(ABinaryData, 2);
  Formula.colFirst = FmtReadU8(ABinaryData, 4);
  Formula.colLast = FmtReadU8(ABinaryData, 5);
  Formula.BinaryData = std::string(ABinaryData.substr(kFormulaOffset));
  FFormulas.push_back(std::move(Formula));
}

std::string TXLSSharedFormulas::GetSharedFormulaData(uint16_t ASheetIndex, uint16_t ARow,
                                                     uint8_t AColumn) const {
  // Where rectangles overlap, the formula added first wins.
  for (const TXLSSharedFormula& Formula : FFormulas) {
    if (Formula.SheetIndex == ASheetIndex && ARow >= Formula.rwFirst && ARow <= Formula.rwLast &&
        AColumn >= Formula.colFirst && AColumn <= Formula.colLast)
      return Formula.BinaryData;
  }
  return {};
}

}  // namespace qm::xlswriter
