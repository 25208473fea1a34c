// A lemma, match or stop list (QM_FUZZ_LIST_KIND), loaded and walked as a
// tool uses it.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/lemma/lemma_library.h"

// Writes the input to a scratch file, loads it as the list kind chosen at build time, and looks up
// each word the library hands back while walking its lists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm::platform;
  qm::fuzz::QuietProgram();
  TLemmaLibrary library;
  const tool_type tool = tool_type::WordListTool;
  // A result of 0 ends the run, since there is then no list to walk.
  if (library.LoadedOne(tool, qm::fuzz::WriteScratchFile("input.txt", data, size), QM_FUZZ_LIST_KIND, 1033) == 0)
    return 0;
  library.LoadProblems(tool, QM_FUZZ_LIST_KIND);
  // The lookup's answer is dropped; only making the call matters.
  const auto look = [&](std::u16string_view word) { library.FoundInTheList(tool, word, QM_FUZZ_LIST_KIND); };
  // All three walks run whatever kind was loaded, but the lookups ask only for the chosen kind.
  // They happen inside the callbacks, while the library is still being walked.
  library.TraverseLemmasDoing(tool, [&](std::u16string_view form, std::u16string_view, int32_t, int32_t) { look(form); });
  library.TraverseMatchesDoing(tool, [&](std::u16string_view word, int32_t, int32_t) { look(word); });
  library.TraverseStopsDoing(tool, [&](std::u16string_view word, int32_t, int32_t) { look(word); });
  return 0;
}
