// The lists of this process: one lemma library shared by every caller, and
// the calls by which the list-making code reaches it.
#pragma once

#include "platform/lemma/lemma_library.h"

namespace qm::platform {

TLemmaLibrary& TheLemmaLibrary();

int32_t LoadedOne(tool_type tool, const std::string& file_name, int32_t kind, uint32_t lcid,
                  const TListLoadCallbacks& callbacks = {});
void ClearOne(tool_type tool, int32_t kind);
void CancelOne(tool_type tool);
std::optional<std::u16string> FoundInTheList(tool_type tool, std::u16string_view word, int32_t kind);
void TraverseLemmasDoing(tool_type tool, const TLemmaPairFound& found);
void TraverseMatchesDoing(tool_type tool, const TListWordFound& found);
void TraverseStopsDoing(tool_type tool, const TListWordFound& found);

}  // namespace qm::platform
