// Categories typed into the set column from the grid.
#include "app/set_column_editing.h"

#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

int32_t GetSetColumn(const views::TQMGvStringGrid& grid) {
  const datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return -1;
  // The grid's column is turned into the list's data column before the headings are asked, since
  // headings are numbered by data column.
  const int32_t column = list->Original_Column(grid.Col());
  if (column >= 0 && column < list->GridHeadings().Count()) {
    const datamodel::grid_head_type32 heading = list->OneGridHeading(column);
    if (heading.is_extra && heading.is_set_column) return column;
  }
  // Also reached when the cursor is on an ordinary column, so a command works on the list type's
  // set column wherever the cursor stands.
  return platform::PredefinedSetColumnNumber(list->ListType());
}

bool ClearSetColumn(views::TQMGvStringGrid& grid) {
  const int32_t column = GetSetColumn(grid);
  // A negative column also covers a grid without a list, so CurrentQMList can be used below.
  if (column < 0) return false;
  const bool cleared = grid.CurrentQMList->ClearCategories(column) > 0;
  grid.InvalidateGrid();
  return cleared;
}

void CategoryChanged(views::TQMGvStringGrid& grid, int32_t row, char16_t key) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  const int32_t column = GetSetColumn(grid);
  if (list != nullptr && column >= 0) {
    // What stands on a row depends on the display kind, so the row is turned into an entry number
    // before the list is changed.
    const int32_t entry = list->ConvertedForFrequency(row, grid.KindOfDisplay());
    if (key >= u'0' && key <= u'9')
      list->ClearACategory(entry, column);
    else
      list->SetACategoryString(entry, column, std::u16string(1, key));
    grid.InvalidateGrid();
  }
  // The move happens even when there was no set column to change. With 10 rows, row 8 goes to 9
  // and row 9 stays.
  if (grid.Row() < grid.RowCount() - 1) grid.SetRow(grid.Row() + 1);
}

bool EditSetColumn(views::TQMGvStringGrid& grid, std::unique_ptr<views::TFormSetColumnEdit>& form) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  const int32_t column = GetSetColumn(grid);
  if (list == nullptr || column < 0) return false;
  const std::unique_ptr<platform::TQMLongintList> rows = grid.GetSelectedRowsAsList();
  if (rows->Count() == 0) return false;
  if (!form) {
    form = std::make_unique<views::TFormSetColumnEdit>();
    // The caller keeps the form between calls, so the history is read once, when the form is made.
    form->LoadHistory(platform::GetUserReadWriteFolder());
  }
  // Without this, a colour dropped in an earlier use would win over the text typed now.
  form->ClearColourChanged();
  if (form->ShowModal() != platform::mrOk) return false;
  for (int32_t entry : rows->Values()) {
    platform::MyYieldProcess();
    // The count is read anew after each yield, so an entry that is no longer in the list is
    // skipped.
    if (entry < 0 || entry >= list->Count()) continue;
    if (form->ColourChanged)
      list->SetACategoryColour(entry, column, form->ElCombo.Color);
    else
      list->SetACategoryString(entry, column, form->ElCombo.Text());
  }
  list->SetModified(true);
  grid.InvalidateGrid();
  return true;
}

}  // namespace qm::app
