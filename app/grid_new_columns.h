// The columns a user adds to a list from the columns dialog: a column
// computed from a formula, or a set column for categories; the whole
// heading set the dialog edited; the headings kept as the list type's
// customised set; and the column totals.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/base_data_class.h"
#include "views/columns_dialog_grid.h"
#include "views/list_grid.h"

namespace qm::app {

// Told the caption of a column made, for the results' notes.
using TNewColumnNote = std::function<void(const std::u16string& caption)>;

// A computed column's formula is tried on the list (the user is told why
// it cannot be used); a set column is always possible.
bool NewColumnToTry(views::TQMGvStringGrid& grid, views::TNewColumnType type, const std::u16string& formula);

// Keeping: the column the last tried formula computes, or a new set column,
// is appended to the list's headings (half an inch wide). Deleting a set
// column takes its heading away. The caption of a column made, else empty.
std::u16string NewColumnCreating(datamodel::TQMBaseDataClass* list, views::TNewColumnType type,
                                 views::TDeleteOrKeep keeping, int32_t column_to_delete, int32_t pixels_per_inch,
                                 const TNewColumnNote& note);

// The dialog's edited headings replace the list's, and the grid follows.
void GridHeadersChanged(views::TQMGvStringGrid& grid, const datamodel::TGrid_header_array& headings);

// The list's headings become the customised headings of its type.
bool SaveCustomisedHeadings(views::TQMGvStringGrid& grid);

// Totals shown or hidden: computed once (when the user agrees), toggled
// afterwards. Whether totals are showing.
bool ComputeColumnTotals(views::TQMGvStringGrid& grid);

}  // namespace qm::app
