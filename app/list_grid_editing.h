// Editing the list a grid shows, as the grid's owner events ask: marking
// rows into groups to join, joining and unjoining them, and deleting or
// restoring rows (each with undo). Every routine works on the grid's
// current list and repaints the grid afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "views/customise_menu.h"
#include "views/delete_if_form.h"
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
// Whether any row was joined or let go.
bool JoinOrUnjoin(views::TQMGvStringGrid& grid, int32_t row, bool joining, bool unjoin_all);
// Rows dragged within the grid of a lemmatisable list may drop only on the
// list's lemma column (X, Y in the grid).
bool CanDropOnLemmaColumn(const views::TQMGvStringGrid& grid, const platform::TControl* source, int32_t X, int32_t Y);
// The Join button shows only for a lemmatisable list type.
void ShowLemmaButtons(const views::TTaggedButtons& buttons, int32_t list_type);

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

// The delete-if dialog over the grid's current column: every entry whose
// cell there holds the text the user gives is deleted, each undoable. The
// number deleted; 0 when the user cancelled.
int32_t DeleteIfMatching(views::TQMGvStringGrid& grid, std::unique_ptr<views::TFormDeleteIf>& form);

// Whether the grid's cell (column, list row) may be edited.
bool CanEditCell(views::TQMGvStringGrid& grid, int32_t column, int32_t row);
// The text typed in the type-in box goes into the column being edited of
// the current row; false when no column is being edited.
bool StoreTypedValue(views::TQMGvStringGrid& grid, const std::u16string& value);

// How many of count entries to keep, asked of the user: nothing when the
// answer is not a whole number between 1 and count - 1 (the user is told
// why nothing was reduced), or not confirmed.
std::optional<int32_t> AskRandomReduction(int32_t count);

// Before a heading click sorts the list: the first sort of the run makes
// its main sort descending first.
void BeforeHeadingSort(datamodel::TQMBaseDataClass& list);

}  // namespace qm::app
