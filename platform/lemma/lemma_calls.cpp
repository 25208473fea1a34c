// Forwarding to the process's lemma library.
#include "platform/lemma/lemma_calls.h"

namespace qm::platform {

// Passes each call on to one lemma library, so that callers anywhere in the process see the same
// lists. The library is a local static: it is built on the first call of TheLemmaLibrary, and by
// one thread even if several arrive together. That protects the construction alone, not later
// calls on the library.
TLemmaLibrary& TheLemmaLibrary() {
  static TLemmaLibrary library;
  return library;
}

int32_t LoadedOne(tool_type tool, const std::string& file_name, int32_t kind, uint32_t lcid,
                  const TListLoadCallbacks& callbacks) {
  return TheLemmaLibrary().LoadedOne(tool, file_name, kind, lcid, callbacks);
}

void ClearOne(tool_type tool, int32_t kind) { TheLemmaLibrary().ClearOne(tool, kind); }

void CancelOne(tool_type tool) { TheLemmaLibrary().CancelOne(tool); }

std::optional<std::u16string> FoundInTheList(tool_type tool, std::u16string_view word, int32_t kind) {
  return TheLemmaLibrary().FoundInTheList(tool, word, kind);
}

void TraverseLemmasDoing(tool_type tool, const TLemmaPairFound& found) {
  TheLemmaLibrary().TraverseLemmasDoing(tool, found);
}

void TraverseMatchesDoing(tool_type tool, const TListWordFound& found) {
  TheLemmaLibrary().TraverseMatchesDoing(tool, found);
}

void TraverseStopsDoing(tool_type tool, const TListWordFound& found) {
  TheLemmaLibrary().TraverseStopsDoing(tool, found);
}

}  // namespace qm::platform
