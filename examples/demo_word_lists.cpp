// Word-list files made from texts (see demo_word_lists.h).
#include "examples/demo_word_lists.h"

#include "platform/rt/globals.h"
#include "platform/rt/types.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace qm::examples {

// Gathers files and folder contents into one details object, has the holder count them, then saves
// under a temporarily changed global tool. If the counting fails, the result has no file name and
// zero counts.
TMadeWordList MadeWordListFile(const std::vector<std::string>& texts, const std::filesystem::path& target) {
  wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                          nullptr);
  textinput::TQMFileDetails details(false, platform::tool_type::WordListTool, nullptr);
  for (const std::string& t : texts) {
    if (std::filesystem::is_directory(t))
      details.AddedFolderContents(t, "*.*", false, true);
    else
      details.ToolAddAFile(t);
  }
  int32_t converted = 0;
  if (!holder.MakeWordlist(details, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted))
    return {};
  // Saved as the word-list tool's file, whichever tool is running.
  const platform::tool_type running = platform::current_tool_var;
  platform::current_tool_var = platform::tool_type::WordListTool;
  const bool saved = holder.SaveToFile(target.string(), 0, 0);
  // Put back before the result is built, so a save that returns false also leaves the caller's
  // tool in place.
  platform::current_tool_var = running;
  // A failed save still reports the counts; only the empty file name shows the failure.
  return {saved ? holder.SavedFilename() : std::string(), holder.WordlistSettings.running_words,
          holder.Words().Count()};
}

}  // namespace qm::examples
