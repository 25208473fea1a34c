// What a sheet loader does with the records that follow a formula cell:
// the text of a STRING record becomes the formula's result, ARRAY and TABLE
// records go to the formula, and SHRFMLA records are held until the cells
// that point to them have taken them in, after which they are dropped.
#pragma once

#include <memory>
#include <vector>

#include "gridxls/formula_record_cell.h"

namespace qm::gridxls {

class TCellList;

class TFormulaLoading {
 public:
  // Whether a record of this id belongs to the formula before it.
  static bool BelongsToFormula(uint16_t aId);
  // Hands Formula a record it writes itself after its own: the text of a
  // STRING becomes its result, an ARRAY or a TABLE is attached. Any other
  // record is left in Record, and false returned.
  static bool Attach(TFormulaRecord& Formula, std::unique_ptr<TBaseRecord>& Record);

  // The last cell loaded; records that belong to a formula follow it.
  void CellLoaded(TCellRecord* Cell) { FLastFormula = dynamic_cast<TFormulaRecord*>(Cell); }
  // Takes a record that belongs to a formula; raises "Error reading Excel
  // records. File invalid" when no formula comes before it.
  void Take(std::unique_ptr<TBaseRecord> Record);
  // Expands the shared formulas into the cells that point to them; a cell
  // whose shared formula is missing keeps its pointer.
  void ExpandSharedFormulas(TCellList& Cells);

 private:
  TFormulaRecord* FLastFormula = nullptr;  // owned by the cell store
  std::vector<std::unique_ptr<TShrFmlaRecord>> FSharedFormulas;
};

}  // namespace qm::gridxls
