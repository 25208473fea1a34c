// A saved data file of one tool, as the tool's window opens it: the holder
// reads it whole (every list type of the tool), shows what it read and
// saves it again, so that what a reader accepts must be usable.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/rt/types.h"

#if defined(QM_FUZZ_HOLDER_WORDLIST)
#include "wordlists/wordlist_holder.h"
#elif defined(QM_FUZZ_HOLDER_KEYWORDS)
#include "keywords/keywords_holder.h"
#elif defined(QM_FUZZ_HOLDER_CONCORDANCE)
#include "concordance/conc_holder.h"
#include "textinput/text_tag_handler.h"
#endif

namespace {

using namespace qm;
using platform::list_type;
using platform::tool_type;

// The rows looked at per list: enough to reach every kind of entry.
constexpr int32_t kRowsShown = 64;

void ShowAndSave(datamodel::TQuillmarkholder& holder) {
  for (int32_t l = 0; l < holder.QMBaseLists().Count(); ++l) {
    datamodel::TQMBaseDataClass* list = holder.QMBaseLists().Items(l);
    if (!list) continue;
    for (int32_t row = 0; row < list->Count() && row < kRowsShown; ++row) list->EntryDetailsAsString(row);
  }
  holder.SaveToFile(fuzz::ScratchFolder() + "/saved-again", 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::QuietProgram();
  const std::string path = fuzz::WriteScratchFile("input", data, size);
#if defined(QM_FUZZ_HOLDER_WORDLIST)
  wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
  const tool_type tool = tool_type::WordListTool;
#elif defined(QM_FUZZ_HOLDER_KEYWORDS)
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  const tool_type tool = tool_type::KeyWordsTool;
#elif defined(QM_FUZZ_HOLDER_CONCORDANCE)
  textinput::TConcordTextTagHandler tags(tool_type::ConcordanceTool, 1033, 1252);
  concordance::T_WholeConcordHolder holder(nullptr, nullptr, nullptr, list_type::Concordance, false, false, tags);
  const tool_type tool = tool_type::ConcordanceTool;
#endif
  if (holder.ReadWholeFromFile(path, tool)) ShowAndSave(holder);
  return 0;
}
