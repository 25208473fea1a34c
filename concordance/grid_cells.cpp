// Numeric and computed cells of the result grids; see grid_cells.h.
#include "concordance/grid_cells.h"

#include <cmath>

#include "datamodel/standard_headings.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

// Fills grid cells with numbers: the cell's kind follows the decimals already set in the record,
// and a percentage's colour is added on top of that.
void SetNumericCell(datamodel::drawgrid_data_rec& rec, double value) {
  rec.data_kind = rec.decimals > 0 ? datamodel::TDataKind::Decimal : datamodel::TDataKind::WholeNumber;
  rec.value = value;
}

void SetColouredNumericCell(datamodel::drawgrid_data_rec& rec, double value) {
  SetNumericCell(rec, value);
  // The colour is looked up by the rounded value, so 12.5 takes the colour of 13 while the cell
  // keeps 12.5.
  if (rec.is_percentage && platform::GetShouldColourPercentages())
    rec.text_colour = platform::GetAPercentageColour(std::llround(rec.value));
}

float ComputedColumnValue(datamodel::TQMBaseDataClass& list, platform::list_type type, int32_t ACol, int32_t ARow) {
  // With 5 standard headers, column 5 asks for formula 0.
  return static_cast<float>(list.GetParsedValue(ACol - datamodel::OfficialStandardNOfHeaders(type), ARow, ACol));
}

}  // namespace qm::concordance
