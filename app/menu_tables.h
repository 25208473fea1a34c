// The suite's fixed facts about menu commands and list types that decide
// what the main menu offers: which commands are check marks, which lists
// can have rows joined as lemmas, which lists are saved as data files, and
// whether commands meant for the next version are offered.
#pragma once

#include <cstdint>

#include "app/menu_tag_set.h"
#include "platform/rt/types.h"

namespace qm::app {

// The tools whose windows offer other commands than the rest, by the
// suite's tool numbers.
inline constexpr int32_t kWordListTool = static_cast<int32_t>(platform::tool_type::WordListTool);
inline constexpr int32_t kViewerTool = 11;

// Compute > Column Totals.
inline constexpr int32_t kColumnTotalsCommand = 114;

// Commands whose items carry a check mark kept in the shared settings.
const TMenuTagSet& CheckableMenuItems();
// Of those, the marks that tell the state of the list shown (Column Totals:
// whether its totals are computed and shown), not a choice: a list's
// totals are computed only when asked for, so each run starts with these
// marks off and never keeps them for the next.
const TMenuTagSet& MenuChecksOfTheListShown();

// Whether rows of a list of type t (0..47) can be joined as lemmas.
bool LemmatisableListTypes(int32_t t);

// 0 for a list type whose lists are saved as the tool's data files, 1 for
// the plain texts, notes and the absence of a list.
int32_t ListTypeToFileDataType(int32_t t);

// Commands still being readied for the next version are offered when set.
extern bool Global_Reserved_For_Next_version;

}  // namespace qm::app
