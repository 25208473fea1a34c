// Marks, joins, deletions and restorations made from the grid.
#include "app/list_grid_editing.h"

#include <memory>

#include "app/menu_tables.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"

namespace qm::app {

namespace {

using datamodel::TQMBaseDataClass;

constexpr int32_t kRowsBetweenProgressNotes = 256;

// The grid's list when its rows may be joined as lemmas, else nullptr.
TQMBaseDataClass* LemmatisableList(const views::TQMGvStringGrid& grid) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr || !LemmatisableListTypes(static_cast<int32_t>(list->ListType()))) return nullptr;
  return list;
}

// The entries of the rows the user selected (never the marked ones).
platform::TQMLongintList SelectedEntries(const views::TQMGvStringGrid& grid) {
  platform::TQMLongintList picked;
  for (int32_t row : grid.DisjunctRows()) picked.AddOne(row);
  const platform::TGridRect s = grid.Selection();
  return *grid.CurrentQMList->CopyOfTheSelectedRows(picked, datamodel::TGridRect{s.Left, s.Top, s.Right, s.Bottom},
                                                    grid.KindOfDisplay());
}

int32_t EntryOfGridRow(const views::TQMGvStringGrid& grid, int32_t row) {
  return grid.CurrentQMList->ConvertedForFrequency(row - 1, grid.KindOfDisplay());
}

void MoveDownOneRow(views::TQMGvStringGrid& grid) {
  if (grid.Row() < grid.RowCount() - 1) grid.SetRow(grid.Row() + 1);
}

// Gives every list row from first_row to the end the deleted state that
// state_for (its present state) says, each undoable, yielding after each
// row and telling progress after every 256th.
void SetDeletedFromRow(views::TQMGvStringGrid& grid, int32_t first_row, const std::function<bool(bool)>& state_for,
                       const TRowProgress& progress) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  const int32_t last_row = list->Count() - 1;
  for (int32_t row = first_row; row <= last_row; ++row) {
    const int32_t entry = list->ConvertedForFrequency(row, grid.KindOfDisplay());
    if (entry >= 0 && entry < list->Count()) list->SetEntryDeletedWithUndo(entry, state_for(list->IsDeleted(entry)));
    platform::MyYieldProcess();
    if (progress && row % kRowsBetweenProgressNotes == kRowsBetweenProgressNotes - 1)
      progress(row, 100 * (row - first_row + 1) / (last_row - first_row + 1));
  }
  grid.InvalidateGrid();
}

}  // namespace

void MarkOrUnmark(views::TQMGvStringGrid& grid, bool marking) {
  TQMBaseDataClass* list = LemmatisableList(grid);
  if (list == nullptr) return;
  if (!marking) {
    list->ClearMarcacao();
  } else {
    // The count is read again for every row: after a clearing, the next
    // row starts a new group.
    const platform::TQMLongintList selected = SelectedEntries(grid);
    for (int32_t entry : selected.Values()) {
      if (list->MarcacoesExistentes == 0) {
        list->SetMarcacao(entry, 1);
        continue;
      }
      switch (list->GetMarcacao(entry)) {
        case 1: list->ClearMarcacao(); break;
        case 2: list->SetMarcacao(entry, 0); break;
        default: list->SetMarcacao(entry, 2); break;
      }
    }
  }
  grid.InvalidateGrid();
}

void JoinOrUnjoin(views::TQMGvStringGrid& grid, int32_t row, bool joining, bool unjoin_all) {
  TQMBaseDataClass* list = LemmatisableList(grid);
  if (list == nullptr) return;
  const platform::TQMLongintList selected = SelectedEntries(grid);
  if (joining) {
    const std::unique_ptr<platform::TQMLongintList> rows = grid.GetSelectedRowsAsList();
    if (rows->Count() < 2)
      list->Join(EntryOfGridRow(grid, row), selected.Count() > 0 ? selected.Values()[0] : -1, true);
    else
      list->JoinARange(*rows, true);
  } else if (unjoin_all) {
    list->UnJoinAll();
  } else {
    for (int32_t entry : selected.Values()) {
      if (!list->HasJoinedEntries(entry)) continue;
      list->TellLemmasNoLongerJoined(entry);
      list->UnJoin(entry);
    }
  }
  list->DoPostJoinOrUnjoiningOperation();
  grid.InvalidateGrid();
}

void DeleteOrRestoreRow(views::TQMGvStringGrid& grid, bool deleting) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  const platform::TQMLongintList selected = SelectedEntries(grid);
  if (selected.Count() == 1) {
    list->SetEntryDeletedWithUndo(selected.Values()[0], deleting);
    MoveDownOneRow(grid);
  } else if (selected.Count() > 1) {
    list->DeleteARange(selected, true, deleting);
  }
  grid.InvalidateGrid();
}

void DeleteOrRestoreToEnd(views::TQMGvStringGrid& grid, int32_t first_row, bool deleting,
                          const TRowProgress& progress) {
  SetDeletedFromRow(grid, first_row, [deleting](bool) { return deleting; }, progress);
}

bool ReverseDelete(views::TQMGvStringGrid& grid, const TRowProgress& progress) {
  if (grid.CurrentQMList == nullptr) return false;
  platform::TMessageRequest question;
  question.text = platform::ResourceText("_QMReverseDeletion");
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = platform::TMessageButtons::YesNo;
  question.default_answer = platform::mrNo;
  question.resource_id = "_QMReverseDeletion";
  if (platform::AskUser(question) != platform::mrYes) return false;
  SetDeletedFromRow(grid, 0, [](bool was_deleted) { return !was_deleted; }, progress);
  return true;
}

}  // namespace qm::app
