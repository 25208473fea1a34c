// The undo and redo stacks.
#include "datamodel/undo_list.h"

#include "datamodel/list_object.h"
#include "platform/rt/resources.h"

namespace qm::datamodel {

namespace {

// Keeps two stacks with the newest action at the front. Every InsertOne goes through Record, which
// starts a new history branch; undoing takes from one stack and the caller pushes the holder onto
// the other. The descriptions look only at the front holder and leave the stacks unchanged.
const char* ActionName(TUndoActions act) {
  switch (act) {
    case TUndoActions::a_zapping: return "_QMZap";
    case TUndoActions::a_joining: return "_QMJoin";
    case TUndoActions::a_matching: return "_QMMatch";
    case TUndoActions::a_deleting: return "_QMDelete";
    case TUndoActions::a_editing: return "_QMEdit";
    case TUndoActions::a_sorting: return "_QMSort";
  }
  // Reached only by a value outside the enumerators.
  return "_QMEdit";
}

std::u16string Described(const char* pattern_id, const TMyActionList& stack) {
  if (stack.empty()) return {};
  return platform::FormatResource(pattern_id, {platform::ResourceText(ActionName(stack.front()->action))});
}

// Ownership passes to the caller, who must push the holder on or let it be destroyed; an empty
// stack gives null.
std::unique_ptr<TUndoActionHolder> TakeFront(TMyActionList& stack) {
  if (stack.empty()) return nullptr;
  std::unique_ptr<TUndoActionHolder> holder = std::move(stack.front());
  stack.erase(stack.begin());
  return holder;
}

}  // namespace

void TUndoList::InsertOne(TUndoActions act, int32_t n, bool marks_set) { Record(act, n, marks_set); }

void TUndoList::InsertOne(TUndoActions act, TWorkBaseSortInfo d) { Record(act, std::move(d)); }

void TUndoList::InsertOne(TUndoActions act, platform::TQMLongintList t, bool marks_set) {
  Record(act, std::move(t), marks_set);
}

void TUndoList::InsertOne(TUndoActions act, TZapHolderList t) { Record(act, std::move(t)); }

void TUndoList::InsertOne(TUndoActions act, TJoinRecord j) { Record(act, std::move(j)); }

void TUndoList::Record(TUndoActions act, TUndoPayload payload, bool marks_set) {
  // Destroys the undone holders together with any entries they own, so pointers to those entries
  // must not be used afterwards.
  fRedoActions.clear();
  fActions.insert(fActions.begin(), std::make_unique<TUndoActionHolder>(act, std::move(payload), marks_set));
}

std::u16string TUndoList::LastUndoAction() const { return Described("_QMUndo", fActions); }

std::u16string TUndoList::LastRedoAction() const { return Described("_QMRedo", fRedoActions); }

std::unique_ptr<TUndoActionHolder> TUndoList::TakeLastAction() { return TakeFront(fActions); }

std::unique_ptr<TUndoActionHolder> TUndoList::TakeLastRedoAction() { return TakeFront(fRedoActions); }

void TUndoList::PushUndone(std::unique_ptr<TUndoActionHolder> holder) {
  fRedoActions.insert(fRedoActions.begin(), std::move(holder));
}

// Inserts directly instead of through Record, which would clear the redo stack: after three undos,
// one redo must leave two still to redo.
void TUndoList::PushRedone(std::unique_ptr<TUndoActionHolder> holder) {
  fActions.insert(fActions.begin(), std::move(holder));
}

void TUndoList::Clear() {
  fActions.clear();
  fRedoActions.clear();
}

}  // namespace qm::datamodel
