// The marks a user puts on rows: the two marks (marcacao), the matched mark
// and the deleted mark, singly or for a list of rows, with undo.
#include "datamodel/base_data_class.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

// The counter follows rows going from unmarked to marked and back, so it
// always equals the number of marked rows.
void TQMBaseDataClass::SetMarcacao(int32_t index, uint8_t value) {
  if (index < 0 || index >= Count() || GetItem(index) == nullptr) return;
  SetModified(true);
  TQMBaseListObject& entry = *GetItem(index);
  // A row without private data is already unmarked, so clearing it stops here and creates none.
  if (value == 0 && !entry.PrivateObjExists()) return;
  entry.EnsurePrivateObjExists();
  const uint8_t old = entry.PrivateObj()->Marcacao();
  // Only a crossing of zero moves the counter: 0 to 1 adds one, 1 to 2 leaves it, 2 to 0 takes one
  // off. The old mark must therefore be read before it is overwritten.
  if (old == 0 && value != 0) ++MarcacoesExistentes;
  if (old != 0 && value == 0) --MarcacoesExistentes;
  entry.PrivateObj()->SetMarcacao(value);
}

// Writes each mark directly instead of through SetMarcacao, so nothing counts down on the way and
// the counter has to be zeroed after the loop.
void TQMBaseDataClass::ClearMarcacao() {
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    TQMBaseListObject* entry = GetItem(i);
    if (entry && entry->PrivateObjExists()) entry->PrivateObj()->SetMarcacao(0);
  }
  MarcacoesExistentes = 0;
}

platform::TQMLongintList TQMBaseDataClass::QMLongintListOfMarkedRows() const {
  platform::TQMLongintList rows;
  for (int32_t i = 0; i < Count(); ++i) {
    const uint8_t mark = GetMarcacao(i);
    // The two marks fill the list from opposite ends. With marks 1, 2, 0, 1 on rows 0 to 3 the
    // result is 3, 0, 1: mark 1 rows come first, in descending order.
    if (mark == 1) rows.InsertAtFront(i);
    if (mark == 2) rows.AddOne(i);
  }
  return rows;
}

void TQMBaseDataClass::SetMatched(int32_t index, bool value) {
  if (index < 0 || index >= Count() || GetItem(index) == nullptr) return;
  SetModified(true);
  GetItem(index)->EnsurePrivateObjExists();
  GetItem(index)->PrivateObj()->SetMatched(value);
}

bool TQMBaseDataClass::IsMatched(int32_t index) const { return EntryFlags(index) & ef_matched; }

// False means only that the list was empty; a row that SetMatched passes over does not change the
// result.
bool TQMBaseDataClass::SetMatchedForList(const platform::TQMLongintList& list, bool value) {
  if (list.Count() == 0) return false;
  for (int32_t row : list.Values()) {
    platform::MyYieldProcess();
    SetMatched(row, value);
  }
  return true;
}

bool TQMBaseDataClass::MatchARange(platform::TQMLongintList temp, bool with_undo, bool yes) {
  const bool matched = SetMatchedForList(temp, yes);
  // The rows are moved into the undo entry, so this must come after the loop that reads them.
  if (matched && with_undo) UndoList.InsertOne(TUndoActions::a_matching, std::move(temp), yes);
  return matched;
}

void TQMBaseDataClass::UnmarkAll() {
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    // Clears the matched flag, not the marcacao marks. The test also keeps PrivateObj() from being
    // reached on rows that are not matched.
    if (IsMatched(i)) GetItem(i)->PrivateObj()->SetMatched(false);
  }
}

bool TQMBaseDataClass::SetEntryDeleted(int32_t index, bool value) {
  if (index < 0 || index >= Count() || GetItem(index) == nullptr) return false;
  SetModified(true);
  platform::MyYieldProcess();
  GetItem(index)->EnsurePrivateObjExists();
  GetItem(index)->PrivateObj()->SetDeleted(value);
  return true;
}

void TQMBaseDataClass::SetEntryDeletedWithUndo(int32_t index, bool value) {
  if (SetEntryDeleted(index, value)) UndoList.InsertOne(TUndoActions::a_deleting, index, value);
}

bool TQMBaseDataClass::SetDeletedForList(const platform::TQMLongintList& list, bool value) {
  if (list.Count() == 0) return false;
  bool all = true;
  for (int32_t row : list.Values()) {
    platform::MyYieldProcess();
    // The call stands left of && so that it still runs for later rows once one has failed.
    all = SetEntryDeleted(row, value) && all;
  }
  return all;
}

bool TQMBaseDataClass::DeleteARange(platform::TQMLongintList temp, bool with_undo, bool deleting) {
  const bool done = SetDeletedForList(temp, deleting);
  if (done && with_undo) UndoList.InsertOne(TUndoActions::a_deleting, std::move(temp), deleting);
  return done;
}

}  // namespace qm::datamodel
