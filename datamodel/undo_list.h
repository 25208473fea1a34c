// The undo and redo stacks of a list: each action (zap, join, match, delete,
// edit, sort) with the payload needed to reverse it, most recent first.
#pragma once

#include <cstdint>
#include <memory>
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

// The entries one zap took out of the list.
using TZapHolderList = std::vector<std::unique_ptr<TQMBaseListObject>>;

// What an action needs to be undone: a single row index, a list of row
// indexes (a join lists its head first), the zapped entries, or the sort.
using TUndoPayload = std::variant<int32_t, platform::TQMLongintList, TZapHolderList, TWorkBaseSortInfo>;

class TUndoActionHolder {
public:
  TUndoActionHolder(TUndoActions a, TUndoPayload payload) : action(a), p(std::move(payload)) {}

  TUndoActions action;
  TUndoPayload p;
};

using TMyActionList = std::vector<std::unique_ptr<TUndoActionHolder>>;

class TUndoList {
public:
  const TMyActionList& Actions() const { return fActions; }
  const TMyActionList& RedoActions() const { return fRedoActions; }

protected:
  TMyActionList fActions;
  TMyActionList fRedoActions;
};

}  // namespace qm::datamodel
