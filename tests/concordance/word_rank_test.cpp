// Lines ranked by how common their words are in a reference word list made
// from a fixture text, counted by hand.
#include <gtest/gtest.h>

#include "concordancing_fixture.h"
#include "platform/rt/globals.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace qm::concordance {
namespace {

using testing::ConcordancingTest;

class WordRankTest : public ConcordancingTest {
protected:
  // A word list of "the the the cat cat dog", saved as the word-list tool
  // saves it: THE ranks 0, CAT 1, DOG 2.
  std::string ReferenceList() {
    const platform::tool_type tool = platform::current_tool_var;
    platform::current_tool_var = platform::tool_type::WordListTool;
    wordlists::T_WholeWordlistHolder words(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                           nullptr);
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    EXPECT_TRUE(texts.ToolAddAFile(WriteFile("reference.txt", "the the the cat cat dog")));
    int32_t converted = 0;
    EXPECT_TRUE(words.MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted));
    const std::string path = (folder_ / "reference.lst").string();
    EXPECT_TRUE(words.SaveToFile(path, 10, 20));
    platform::current_tool_var = tool;
    return path;
  }
};

TEST_F(WordRankTest, MeanRankOfTheWordsOfEachLine) {
  WriteFile("a.txt", "the cat");
  WriteFile("b.txt", "Zebra, zebra cat!");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt", 0, 2).ok);
  ASSERT_TRUE(Run("b.txt", 1, 2).ok);
  TConcordanceList& list = holder_->ConcordanceList();
  EXPECT_EQ(list.MeanWordRankOfLine(*list.Line(0)), 1);  // without a reference list

  ASSERT_TRUE(holder_->LoadedAReferenceCorpusWordlist(ReferenceList()));
  EXPECT_EQ(list.MeanWordRankOfLine(*list.Line(0)), 1);  // (0 + 1) / 2, rounded
  // "Zebra" starts with a capital; "zebra" is not in the list: 3 + 1000.
  EXPECT_EQ(list.MeanWordRankOfLine(*list.Line(1)), 502);  // (1003 + 1) / 2

  list.SetCurrentMainSort(27);
  list.SetSortAscendingFlags();
  list.DoASort(0, 0, list.Count() - 1, false);
  EXPECT_EQ(Data(0).filename_num, 2);  // the rarer words first
}

TEST_F(WordRankTest, ReferenceListThatCannotBeReadLeavesNone) {
  MakeHolder({u"cat"});
  ASSERT_TRUE(holder_->LoadedAReferenceCorpusWordlist(ReferenceList()));
  platform::Global_run_without_error_messages = true;
  EXPECT_FALSE(holder_->LoadedAReferenceCorpusWordlist(WriteFile("bad.lst", "not a word list")));
  platform::Global_run_without_error_messages = false;
  EXPECT_EQ(holder_->ReferenceCorpusWordlist(), nullptr);
}

}  // namespace
}  // namespace qm::concordance
