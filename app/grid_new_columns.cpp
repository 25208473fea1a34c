// New and edited columns of a grid's list.
#include "app/grid_new_columns.h"

#include "datamodel/base_list.h"
#include "datamodel/formula_nodes.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "views/message_routines.h"

namespace qm::app {

namespace {

// Adds, removes and edits the columns of a grid's list and shows or hides its column totals. A
// computed column takes two calls: NewColumnToTry hands the formula to the list, then
// NewColumnCreating turns the newly added formula into a heading. A set column needs no trial, and
// its number comes from the list. The changes are made to the list's own headings, not to a copy
// held here.
constexpr int32_t kColumnTotalsHelpContext = 1000;

// A heading for a column the user adds: the last heading's looks, marked
// as an extra column, numbered after the others.
datamodel::grid_head_type32 ExtraHeading(const datamodel::TGridHeaderList& headings, bool set_column,
                                         int32_t pixels_per_inch, const std::u16string& caption) {
  // The list must have at least one heading, since the last is copied. With 5 headings, number 4
  // is copied and data_column becomes 5, the place the new one takes when it is appended.
  datamodel::grid_head_type32 h = headings.GetHeading(headings.Count() - 1);
  h.is_extra = true;
  h.is_set_column = set_column;
  h.is_numeric = !set_column;
  h.editable = false;
  h.visible = true;
  h.data_column = static_cast<int16_t>(headings.Count());
  // Half an inch in pixels: 96 per inch gives 48.
  h.width = static_cast<int16_t>(pixels_per_inch / 2);
  h.caption = caption;
  h.caption_edited = false;
  // The number, hint and totals came along with the copied heading and belong to that column, so
  // they are cleared.
  h.heading_number = 0;
  h.hint.clear();
  h.column_totals = {};
  return h;
}

}  // namespace

bool NewColumnToTry(views::TQMGvStringGrid& grid, views::TNewColumnType type, const std::u16string& formula) {
  // Answered before the list is looked at, so a set column passes even when the grid has none.
  if (type == views::TNewColumnType::SetColumn) return true;
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return false;
  try {
    return list->NewParseStringAdded(formula);
  } catch (const datamodel::EParseError& e) {
    // Only parse errors end here as a message and false; other exceptions go on to the caller.
    platform::ShowErrorMessage(e.Message());
    return false;
  }
}

std::u16string NewColumnCreating(datamodel::TQMBaseDataClass* list, views::TNewColumnType type,
                                 views::TDeleteOrKeep keeping, int32_t column_to_delete, int32_t pixels_per_inch,
                                 const TNewColumnNote& note) {
  if (list == nullptr) return {};
  std::u16string caption;
  datamodel::TGridHeaderList& headings = list->GridHeadings();
  const bool keep = keeping == views::TDeleteOrKeep::Keeping;
  // The branches below set caption instead of returning, so that each reaches the call that ends
  // the busy state.
  list->SetListBusy(true);
  if (type == views::TNewColumnType::Computed) {
    datamodel::TParseFormulaHandler& formulas = list->ParseFormulaHandler;
    if (!keep) {
      platform::ShowMessageBox({}, u"Computed columns are deleted in the columns dialog's layout page.");
    } else if (formulas.NewStringAdded && !formulas.Original_Strings.empty()) {
      caption = formulas.Original_Strings.back();
      headings.AddOne(ExtraHeading(headings, false, pixels_per_inch, caption));
      // The formula is used up; with the flag left set, a second call would append the same column
      // again.
      formulas.NewStringAdded = false;
    }
  } else if (keep) {
    auto* entries = dynamic_cast<datamodel::TQMBaseList*>(list);
    // Zero stands for no column to add, which includes a list that is not a TQMBaseList.
    const int32_t n = entries != nullptr ? entries->NewSetColumnAddedNum() : 0;
    if (n > 0) {
      caption = platform::FormatResource("_QMSetColumnD", {int64_t{n}});
      headings.AddOne(ExtraHeading(headings, true, pixels_per_inch, caption));
    }
  } else if (headings.ValidIndex(column_to_delete) && headings.GetHeading(column_to_delete).is_set_column) {
    // Reached only for a valid index whose heading is a set column; other columns cannot be
    // removed this way.
    headings.Delete(column_to_delete);
  }
  list->SetListBusy(false);
  list->SetModified(true);
  // An empty caption is the sign that no column was made, so deletions send no note.
  if (!caption.empty() && note) note(caption);
  return caption;
}

void GridHeadersChanged(views::TQMGvStringGrid& grid, const datamodel::TGrid_header_array& headings) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  list->SetModified(true);
  datamodel::TGridHeaderList& own = list->GridHeadings();
  // Edited heading i goes to position i, so the array must keep the list's order.
  for (size_t i = 0; i < headings.size(); ++i) own.SetHeading(static_cast<int32_t>(i), headings[i]);
  grid.SetupHeaderOriginalColumns();
  grid.InvalidateGrid();
}

bool SaveCustomisedHeadings(views::TQMGvStringGrid& grid) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  return list != nullptr && list->GridHeadings().SaveAsCustomised(list->ListType());
}

bool ComputeColumnTotals(views::TQMGvStringGrid& grid) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  // Once the totals are computed, each call only flips their showing. A first agreed call shows
  // them, the second hides them, and the third shows them again without computing.
  if (list != nullptr && list->ColumnTotalsComputed()) {
    grid.ColumnTotalsShowing = !grid.ColumnTotalsShowing;
  } else if (list != nullptr && views::AskOKToDoX(u"compute the column totals", kColumnTotalsHelpContext)) {
    list->ComputeColumnTotals(grid.RulerAndPlotFeatures.divisions);
    list->SetColumnTotalsComputed(true);
    grid.ColumnTotalsShowing = true;
  } else {
    grid.ColumnTotalsShowing = false;
  }
  // The list gets the same state as the grid, so the two agree after every outcome, a refusal
  // included.
  if (list != nullptr) list->ShowColumnTotals = grid.ColumnTotalsShowing;
  grid.InvalidateGrid();
  return grid.ColumnTotalsShowing;
}

}  // namespace qm::app
