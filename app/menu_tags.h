// Which menu commands a list window offers: the commands every window has
// and, for each list type and display kind, the set of commands that are
// visible; and the list type whose name the "save as" item shows.
#pragma once

#include <cstdint>

#include "app/menu_tag_set.h"

namespace qm::app {

// What the visible commands depend on besides the list.
struct TMenuTagContext {
  int32_t tool = 2;  // the suite's tool number of this program
  bool reserved_for_next_version = false;
  bool logging = false;
};

// The tool, next-version flag and logging switch of this run.
TMenuTagContext CurrentMenuTagContext();

inline constexpr int32_t kNoListType = 25;
inline constexpr int32_t kNoDisplayKind = 29;

TMenuTagSet BaseMenuTags(const TMenuTagContext& context);
// t: the list type of the grid shown, k: its display kind; kNoListType and
// kNoDisplayKind when no grid is shown.
TMenuTagSet VisibleMenuTags(int32_t t, int32_t k, const TMenuTagContext& context);
// The list type named when a list of type t is saved.
int32_t SaveAsListType(int32_t t);

}  // namespace qm::app
