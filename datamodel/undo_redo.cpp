// Undoing and redoing the recorded actions of a list. Whatever the outcome,
// an undone action moves to the redo stack and a redone one back to the
// undo stack.
#include "datamodel/base_data_class.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

// Reverses or repeats the last recorded action by its kind, with the action held here, on neither
// stack, while it runs. The payload is a variant, and each kind looks only for the alternatives it
// knows; another type gives false and leaves the list alone. Zaps and joins go to their own
// routines, while marks, deletions and sorts work on the recorded row numbers or range.
bool TQMBaseDataClass::Undo() {
  std::unique_ptr<TUndoActionHolder> action = UndoList.TakeLastAction();
  if (!action) return false;
  // The action must run before the push, which moves the holder away.
  const bool done = UndoAction(*action);
  UndoList.PushUndone(std::move(action));
  return done;
}

bool TQMBaseDataClass::Redo() {
  std::unique_ptr<TUndoActionHolder> action = UndoList.TakeLastRedoAction();
  if (!action) return false;
  const bool done = RedoAction(*action);
  UndoList.PushRedone(std::move(action));
  return done;
}

bool TQMBaseDataClass::UndoAction(TUndoActionHolder& a) {
  auto* rows = std::get_if<platform::TQMLongintList>(&a.p);
  auto* row = std::get_if<int32_t>(&a.p);
  switch (a.action) {
    case TUndoActions::a_zapping:
      if (auto* holder = std::get_if<TZapHolderList>(&a.p)) return UnzapEntries(*holder);
      return false;
    case TUndoActions::a_joining:
      if (auto* joins = std::get_if<TJoinRecord>(&a.p)) return UndoJoin(*joins);
      return false;
    case TUndoActions::a_matching:
      if (!rows) return false;
      // Each recorded row gets the opposite of the recorded mark: with marks_set true, undoing
      // writes false. The rows must therefore be just those the action changed, or a row already
      // marked before it would lose its mark.
      for (int32_t r : rows->Values()) {
        platform::MyYieldProcess();
        SetMatched(r, !a.marks_set);
      }
      DoASort(-1, 0, Count() - 1, false);
      return true;
    case TUndoActions::a_deleting:
      if (rows) return SetDeletedForList(*rows, !a.marks_set);
      return row && SetEntryDeleted(*row, !a.marks_set);
    case TUndoActions::a_sorting:
      if (auto* sort = std::get_if<TWorkBaseSortInfo>(&a.p)) {
        UndoSort(sort->data);
        return true;
      }
      return false;
    case TUndoActions::a_editing:
      return false;
  }
  return false;
}

// The rows go back to their earlier order while the list keeps its current
// sort choice; what the list knows about its order follows the rows.
void TQMBaseDataClass::UndoSort(const TWorkBaseSortInfoRec& record) {
  const TSortSettings current = SortSettings;
  SortSettings = record.oldsettings;
  DoASort(-1, record.start, record.finish, false);
  // Read after the sort, which ran under the old settings, and before the next assignment
  // overwrites the whole record.
  const bool alphabetical_ascending = SortSettings.sort_is_alph_ascending;
  SortSettings = current;
  SortSettings.sort_is_alph_ascending = alphabetical_ascending;
  LastSortSettings = SortSettings;
}

bool TQMBaseDataClass::RedoAction(TUndoActionHolder& a) {
  auto* rows = std::get_if<platform::TQMLongintList>(&a.p);
  auto* row = std::get_if<int32_t>(&a.p);
  switch (a.action) {
    case TUndoActions::a_zapping:
      if (auto* holder = std::get_if<TZapHolderList>(&a.p)) return RezapEntries(*holder);
      return false;
    case TUndoActions::a_joining:
      if (auto* joins = std::get_if<TJoinRecord>(&a.p)) return RedoJoin(*joins);
      return false;
    case TUndoActions::a_matching:
      return rows && SetMatchedForList(*rows, a.marks_set);
    case TUndoActions::a_deleting:
      if (rows) return SetDeletedForList(*rows, a.marks_set);
      return row && SetEntryDeleted(*row, a.marks_set);
    case TUndoActions::a_sorting:
      if (auto* sort = std::get_if<TWorkBaseSortInfo>(&a.p)) {
        // Only the range comes from the record. The order comes from SortSettings, where UndoSort
        // put back the choice in force before the undo.
        DoASort(-1, sort->data.start, sort->data.finish, false);
        return true;
      }
      return false;
    case TUndoActions::a_editing:
      return false;
  }
  return false;
}

}  // namespace qm::datamodel
