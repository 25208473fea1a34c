// The words of a text as the word-list maker counts it, with their
// frequencies: what a plot's hits are checked against.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/rt/globals.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords::testing {

// The word list of the text, counted with the text settings in use.
inline std::unique_ptr<wordlists::T_WholeWordlistHolder> WordListOfText(const std::string& file) {
  auto holder = std::make_unique<wordlists::T_WholeWordlistHolder>(nullptr, nullptr, nullptr,
                                                                   platform::list_type::WordList, false, false, nullptr);
  textinput::TQMFileDetails details(false, platform::tool_type::WordListTool, nullptr);
  details.ToolAddAFile(file);
  int32_t converted = 0;
  EXPECT_TRUE(
      holder->MakeWordlist(details, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
  return holder;
}

// The same saved as the word-list tool saves it, at target (its extension
// added); the file's name.
inline std::string SavedWordListOfText(const std::string& file, const std::string& target) {
  const std::unique_ptr<wordlists::T_WholeWordlistHolder> holder = WordListOfText(file);
  const platform::tool_type running = platform::current_tool_var;
  platform::current_tool_var = platform::tool_type::WordListTool;
  EXPECT_TRUE(holder->SaveToFile(target, 0, 0)) << target;
  platform::current_tool_var = running;
  return holder->SavedFilename();
}

// Counted with the text settings in use.
inline std::map<std::u16string, int32_t> CountedByTheWordList(const std::string& file) {
  const std::unique_ptr<wordlists::T_WholeWordlistHolder> list = WordListOfText(file);
  const wordlists::T_WholeWordlistHolder& holder = *list;
  std::map<std::u16string, int32_t> counted;
  const wordlists::TQMWordList& words = holder.Words();
  for (int32_t i = 0; i < words.Count(); ++i)
    counted[words.Entry(i)->ThisListsMainWordAsWideString(words.OperatingInUnicode())] = words.Entry(i)->data.f;
  return counted;
}

}  // namespace qm::keywords::testing
