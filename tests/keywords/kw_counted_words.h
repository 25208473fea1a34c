// The words of a text as the word-list maker counts it, with their
// frequencies: what a plot's hits are checked against.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords::testing {

// Counted with the text settings in use.
inline std::map<std::u16string, int32_t> CountedByTheWordList(const std::string& file) {
  wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                          nullptr);
  textinput::TQMFileDetails details(false, platform::tool_type::WordListTool, nullptr);
  details.ToolAddAFile(file);
  int32_t converted = 0;
  EXPECT_TRUE(
      holder.MakeWordlist(details, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
  std::map<std::u16string, int32_t> counted;
  const wordlists::TQMWordList& words = holder.Words();
  for (int32_t i = 0; i < words.Count(); ++i)
    counted[words.Entry(i)->ThisListsMainWordAsWideString(words.OperatingInUnicode())] = words.Entry(i)->data.f;
  return counted;
}

}  // namespace qm::keywords::testing
