// The list's side of computed columns: adding formulas against its
// headings and evaluating them at its rows.
#include "datamodel/base_data_class.h"

namespace qm::datamodel {

bool TQMBaseDataClass::NewParseStringAdded(const std::u16string& input_string) {
  return ParseFormulaHandler.Translate_A_String(GridHeadings(), input_string);
}

double TQMBaseDataClass::GetParsedValue(int32_t n, int32_t R, int32_t /*c*/) {
  return ParseFormulaHandler.GetComputedValue(n, *this, R);
}

}  // namespace qm::datamodel
