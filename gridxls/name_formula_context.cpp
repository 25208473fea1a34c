// TNameFormulaContext: the workbook as the formulas of defined names see it.
#include "gridxls/name_formula_context.h"

#include "gridxls/formula_sheet_prefix.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// Answers the questions a defined name's formula asks about its workbook by passing them to the
// globals, which it refers to and does not own. Names and sheet names that cannot be resolved come
// back empty, whereas a request for a cell's array or table formula raises an error.
std::span<const uint8_t> TNameFormulaContext::ArrayFormula(int32_t, int32_t) const {
  RaiseXls(msg::SharedFormulaNotFound);
}

std::span<const uint8_t> TNameFormulaContext::TableFormula(int32_t, int32_t) const {
  RaiseXls(msg::SharedFormulaNotFound);
}

std::u16string TNameFormulaContext::GetName(int32_t ExternSheet, int32_t NameIndex) const {
  const TNameRecordList& names = FGlobals.Names();
  // A negative ExternSheet stands for this workbook; NameIndex counts from 0.
  if (ExternSheet >= 0 || NameIndex < 0 || NameIndex >= names.Count()) return {};
  return names.Items(NameIndex)->Name();
}

std::u16string TNameFormulaContext::GetSheetName(int32_t ExternSheet) const {
  // ExternSheet is an entry of the reference table, not a sheet index, so it is translated first.
  const int32_t sheet = FGlobals.References().GetSheet(static_cast<uint16_t>(ExternSheet));
  if (sheet < 0 || sheet >= FGlobals.SheetCount()) return {};
  return SheetReferencePrefix({}, FGlobals.SheetName(sheet), {});
}

bool TNameFormulaContext::FindSheet(std::u16string_view Name, int32_t& Sheet) const {
  // Sheet is left untouched when no name matches.
  for (int32_t i = 0; i < FGlobals.SheetCount(); ++i)
    if (CompareSheetNames(FGlobals.SheetName(i), Name) == 0) {
      Sheet = i;
      return true;
    }
  return false;
}

uint16_t TNameFormulaContext::AddExternSheet(int32_t FirstSheet, int32_t LastSheet) {
  return FGlobals.References().AddSheet(FGlobals.SheetCount(), FirstSheet, LastSheet);
}

}  // namespace qm::gridxls
