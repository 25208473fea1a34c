// Formula-attached records while a sheet loads.
#include "gridxls/formula_record_loading.h"

#include "gridxls/cell_store.h"
#include "gridxls/formula_record_result.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// Gathers the records that follow a formula cell while a sheet loads. Take hands results, arrays
// and tables to the last formula and stores shared formulas under that cell's key;
// ExpandSharedFormulas must run once the cells are in place, to give each pointing cell its own
// tokens.
bool TFormulaLoading::BelongsToFormula(uint16_t aId) {
  return aId == xlr::STRING || aId == xlr::ARRAY || aId == xlr::TABLE || aId == xlr::SHRFMLA;
}

bool TFormulaLoading::Attach(TFormulaRecord& Formula, std::unique_ptr<TBaseRecord>& Record) {
  switch (Record->Id()) {
    case xlr::STRING: Formula.SetFormulaValue(StringRecordText(*Record)); break;
    case xlr::ARRAY: Formula.SetArrayRecord(RecordAs<TArrayRecord>(Record)); break;
    case xlr::TABLE: Formula.SetTableRecord(RecordAs<TTableRecord>(Record)); break;
    // Record is left untouched here, so Take can go on to test it for a shared formula.
    default: return false;
  }
  Record.reset();
  return true;
}

void TFormulaLoading::Take(std::unique_ptr<TBaseRecord> Record) {
  if (FLastFormula == nullptr) RaiseXls(msg::ExcelFileInvalid);
  if (Attach(*FLastFormula, Record)) return;
  if (Record->Id() != xlr::SHRFMLA) RaiseXls(msg::ExcelFileInvalid);
  std::unique_ptr<TShrFmlaRecord> shared = RecordAs<TShrFmlaRecord>(Record);
  // Built just as IsExp builds its key, column above row, so the two can be compared directly.
  shared->Key = (uint32_t{FLastFormula->Column()} << 16) | FLastFormula->Row();
  FSharedFormulas.push_back(std::move(shared));
}

void TFormulaLoading::ExpandSharedFormulas(TCellList& Cells) {
  if (FSharedFormulas.empty()) return;
  for (int32_t row = 0; row < Cells.Count(); ++row) {
    const TCellRecordList* cells = Cells.Items(row);
    if (cells == nullptr) continue;
    for (int32_t i = 0; i < cells->Count(); ++i) {
      auto* formula = dynamic_cast<TFormulaRecord*>(cells->Items(i));
      uint32_t key = 0;
      if (formula == nullptr || !formula->IsExp(key)) continue;
      // A pointer that matches no key, such as one to an array formula, stays as it is.
      for (const auto& shared : FSharedFormulas)
        if (shared->Key == key) {
          formula->MixShared(shared->Data());
          break;
        }
    }
  }
  FSharedFormulas.clear();
}

}  // namespace qm::gridxls
