// The undo and redo stacks of a list: each action (zap, join, match, delete,
// edit, sort) with the payload needed to reverse it, most recent first.
// Recording a new action empties the redo stack, since the row indexes kept
// there describe a list that no longer exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "datamodel/sort_settings.h"
#include "platform/rt/longint_list.h"

namespace qm::datamodel {

class TQMBaseListObject;

enum class TUndoActions : uint8_t {
  a_zapping = 0,
  a_joining = 1,
  a_matching = 2,
  a_deleting = 3,
  a_editing = 4,
  a_sorting = 5,
};

// The entries one zap took out of the rows, in row order. While the zap is
// in effect the holder owns those that were not joined elsewhere; entries
// joined elsewhere stay alive in the list's keeping (their head still refers
// to them) and are only named here.
struct TZapHolderList {
  std::vector<TQMBaseListObject*> entries;
  std::vector<std::unique_ptr<TQMBaseListObject>> owned;
};

// One form a join put under its head, with whether it had private data
// before and how many forms joined under it earlier moved along with it
// (they follow it in the head's join list).
struct TJoinedSource {
  TQMBaseListObject* entry = nullptr;
  bool had_private_data = false;
  std::size_t forms_moved_along = 0;
};

// What a join did, kept by entry rather than by row so that sorts and
// zaps undone in between do not change which rows it names: the head, the
// length of its join list and whether it had private data before, and
// every source in joining order. The head's join list grew by exactly the
// sources and the forms that moved along with each.
struct TJoinRecord {
  TQMBaseListObject* head = nullptr;
  bool head_had_private_data = false;
  std::size_t head_forms_before = 0;
  std::vector<TJoinedSource> sources;
};

// What an action needs to be undone: a single row index, a list of row
// indexes, what a join did, the zapped entries, or the sort.
using TUndoPayload =
    std::variant<int32_t, platform::TQMLongintList, TJoinRecord, TZapHolderList, TWorkBaseSortInfo>;

class TUndoActionHolder {
public:
  TUndoActionHolder(TUndoActions a, TUndoPayload payload, bool value = true)
      : action(a), p(std::move(payload)), marks_set(value) {}

  TUndoActions action;
  TUndoPayload p;
  // What a deleting or matching action set the rows' mark to: undoing a
  // restore deletes again, and redoing it restores.
  bool marks_set;
};

using TMyActionList = std::vector<std::unique_ptr<TUndoActionHolder>>;

class TUndoList {
public:
  const TMyActionList& Actions() const { return fActions; }
  const TMyActionList& RedoActions() const { return fRedoActions; }

  // Record a new action (the single-row form is a row index).
  void InsertOne(TUndoActions act, int32_t n, bool marks_set = true);
  void InsertOne(TUndoActions act, TWorkBaseSortInfo d);
  void InsertOne(TUndoActions act, platform::TQMLongintList t, bool marks_set = true);
  void InsertOne(TUndoActions act, TZapHolderList t);
  void InsertOne(TUndoActions act, TJoinRecord j);

  bool CanUnDo() const { return !fActions.empty(); }
  bool CanReDo() const { return !fRedoActions.empty(); }
  // "Undo join", "Redo sort"...; empty when the stack is empty.
  std::u16string LastUndoAction() const;
  std::u16string LastRedoAction() const;

  // Moving actions between the stacks as they are undone and redone; these
  // leave the other stack as it is.
  std::unique_ptr<TUndoActionHolder> TakeLastAction();
  std::unique_ptr<TUndoActionHolder> TakeLastRedoAction();
  void PushUndone(std::unique_ptr<TUndoActionHolder> holder);
  void PushRedone(std::unique_ptr<TUndoActionHolder> holder);

  void Clear();

protected:
  void Record(TUndoActions act, TUndoPayload payload, bool marks_set = true);

  TMyActionList fActions;
  TMyActionList fRedoActions;
};

}  // namespace qm::datamodel
