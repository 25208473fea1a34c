// Editing the list a grid shows, as the grid's owner events ask: marking
// rows into groups to join, joining and unjoining them, and deleting or
// restoring rows (each with undo). Every routine works on the grid's
// current list and repaints the grid afterwards.
#pragma once

#include <cstdint>
#include <functional>

#include "views/list_grid.h"

namespace qm::app {

// Marking false clears every mark. Marking true walks the selected rows in
// order: with nothing marked a row heads a new group (mark 1); a group's
// head clears every mark; a member loses its mark; any other row joins the
// group (mark 2). Lists whose rows are never lemmas are left alone.
void MarkOrUnmark(views::TQMGvStringGrid& grid, bool marking);

// Joining: one selected row is joined under grid row `row` (the drop
// target), several under the first of them (the marked rows when two or
// more are marked). Unjoining: every selected row that heads joined forms
// lets them go, or every join of the list when unjoin_all. Joins are undoable.
void JoinOrUnjoin(views::TQMGvStringGrid& grid, int32_t row, bool joining, bool unjoin_all);

// One selected row is deleted or restored and the grid moves down a row
// (unless on the last); several are done as one undoable action.
void DeleteOrRestoreRow(views::TQMGvStringGrid& grid, bool deleting);

// How far a long run over the rows has gone: the list row just done, and
// the percentage of the rows to do.
using TRowProgress = std::function<void(int32_t row, int32_t percent)>;

// Every list row from first_row (0 the first entry) to the end is deleted
// or restored, each undoable; progress is told after every 256th row.
void DeleteOrRestoreToEnd(views::TQMGvStringGrid& grid, int32_t first_row, bool deleting,
                          const TRowProgress& progress);

// After the user agrees (the silent answer is No), every row's deleted
// state is turned over, each undoable; false when the user declined.
bool ReverseDelete(views::TQMGvStringGrid& grid, const TRowProgress& progress);

}  // namespace qm::app
