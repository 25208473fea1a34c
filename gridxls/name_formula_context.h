// TNameFormulaContext: what the formula of a defined name needs from the
// workbook around it. A name's formula refers to sheets and other names
// but never to the array or table formulas of cells, so this context
// serves the sheet names and the reference table of the globals alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gridxls/formula_context.h"

namespace qm::gridxls {

class TWorkbookGlobals;

class TNameFormulaContext final : public TFormulaContext {
 public:
  explicit TNameFormulaContext(TWorkbookGlobals& aGlobals) : FGlobals(aGlobals) {}

  // A name's formula has no cells: both raise "Can't find Shared Formula".
  std::span<const uint8_t> ArrayFormula(int32_t Row, int32_t Col) const override;
  std::span<const uint8_t> TableFormula(int32_t Row, int32_t Col) const override;
  // Names of this workbook; names of other books read empty.
  std::u16string GetName(int32_t ExternSheet, int32_t NameIndex) const override;
  // "'Sheet'!" for an entry naming one sheet of this workbook, else empty.
  std::u16string GetSheetName(int32_t ExternSheet) const override;
  bool FindSheet(std::u16string_view Name, int32_t& Sheet) const override;
  uint16_t AddExternSheet(int32_t FirstSheet, int32_t LastSheet) override;

 private:
  TWorkbookGlobals& FGlobals;
};

}  // namespace qm::gridxls
