// Reading word-list files into a detailed-consistency list.
#include "wordlists/consistency_make.h"

#include <filesystem>

#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "wordlists/consistency_build.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

bool MakeDetailedConsistencyList(TDetailedConsistencyList& list, const std::vector<std::string>& files,
                                 bool case_sensitive) {
  platform::Global_Busy_Dont_Show_Data = true;
  platform::panic_mode = 0;
  TDetailedConsistencyTree tree(list, case_sensitive);
  for (const std::string& file : files) {
    if (platform::panic_mode != 0) break;
    platform::MyYieldProcess();
    const std::u16string name = platform::Utf8ToUtf16(std::filesystem::path(file).filename().string());
    T_WholeWordlistHolder source(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false, nullptr);
    if (!source.ReadWholeFromFile(file, platform::current_tool_var)) {
      list.dudfiles.push_back(name);
      continue;
    }
    tree.AddWordList(name, source.Words(), static_cast<uint32_t>(source.TextSettings().LCID()));
  }
  const bool made = tree.MakeRows();
  platform::Global_Busy_Dont_Show_Data = false;
  return made;
}

}  // namespace qm::wordlists
