// The set column of a grid's list, where the user types categories: which
// column it is, clearing it, and a key typed on a row.
#pragma once

#include <cstdint>
#include <memory>

#include "views/list_grid.h"
#include "views/set_column_edit.h"

namespace qm::app {

// The data column under the grid's current column when it is a set column
// the list holds; otherwise the list type's own set column (negative when
// it has none).
int32_t GetSetColumn(const views::TQMGvStringGrid& grid);

// Empties every category of the set column, when there is one; whether
// any category was there to clear.
bool ClearSetColumn(views::TQMGvStringGrid& grid);

// A key typed on list row `row` (0 the first entry): a digit clears the
// row's category, any other key becomes it; the grid then moves down a row
// unless on the last.
void CategoryChanged(views::TQMGvStringGrid& grid, int32_t row, char16_t key);

// The set-column edit box (made on first use, its history loaded) over the
// selected rows: when it closes with OK each row takes the colour dropped
// on the box, or else the text typed. False when there is no set column,
// no row or the user cancelled.
bool EditSetColumn(views::TQMGvStringGrid& grid, std::unique_ptr<views::TFormSetColumnEdit>& form);

}  // namespace qm::app
