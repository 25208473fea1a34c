// Trying a formula on a scratch handler, so that the list is not touched.
#include "views/formula_check.h"

#include "datamodel/formula_handler.h"
#include "datamodel/grid_headings.h"

namespace qm::views {

bool FormulaReads(const datamodel::TGrid_header_array& headings, platform::list_type t, const std::u16string& formula) {
  datamodel::TGridHeaderList list(t);
  for (const datamodel::grid_head_type32& heading : headings) list.AddOne(heading);
  datamodel::TParseFormulaHandler scratch;
  try {
    return scratch.Translate_A_String(list, formula);
  } catch (const datamodel::EParseError&) {
    return false;
  }
}

}  // namespace qm::views
