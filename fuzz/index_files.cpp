// A word-list index: the parts of the input are its .tokens, .types and
// .stats files. It is opened for reading, and the words it holds are looked
// up, exported and computed on as the tools do.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "wordlists/index_error.h"
#include "wordlists/index_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm;
  using wordlists::TIndexHandler;
  fuzz::QuietProgram();
  const auto parts = fuzz::SplitInput(data, size);
  const char* extensions[] = {".tokens", ".types", ".stats"};
  for (std::size_t i = 0; i < std::size(extensions); ++i)
    fuzz::WriteScratchFile(std::string("index") + extensions[i], i < parts.size() ? parts[i] : std::string_view());
  TIndexHandler index(nullptr, fuzz::ScratchFolder() + "/index", TIndexHandler::kReadIndex,
                      wordlists::TWordlistSettingsBlock{}, 1033, 1252);
  try {
    if (!index.LoadedTheFiles()) return 0;
    index.SetupSortedWords();
    const int32_t words = std::min(index.SortedWords.Count(), 16);
    for (int32_t i = 0; i < words; ++i) {
      const std::u16string& w = index.SortedWords.Item(i).w;
      index.ListOfAllContextsToAWord(w);
      index.AllContextsOf(w + u" " + index.SortedWords.Item(words - 1 - i).w);
    }
    if (words > 0) index.ExportData(fuzz::ScratchFolder() + "/export.txt", 1, index.SortedWords.Item(0).w);
    index.ComputeClusters();
    index.ComputeMIAssociation();
  } catch (const wordlists::EIndexError&) {
  }
  return 0;
}
