// Saving the cluster word lists: one word-list file per list with rows,
// named after its text, read back with its rows, joins and statistics row,
// and zipped when the batch asks for archives.
#include <gtest/gtest.h>

#include <filesystem>

#include "datamodel/batch_procedures.h"
#include "datamodel/progress.h"
#include "platform/rt/tables.h"
#include "platform/zip/zip_reader.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "wordlists/cluster_wordlists_save.h"

namespace qm::wordlists {
namespace {

using testing::WordlistTest;

class ClusterWordlistSaving : public WordlistTest {
protected:
  void SetUp() override {
    WordlistTest::SetUp();
    fOldBatch = datamodel::BatchProcedures;
    fProgressWasHidden = datamodel::GlobalProgress().Hidden;
    datamodel::BatchProcedures.BatchRootFolder = folder.u16string();
    holder = NewHolder();
    for (const char16_t* name : {u"/texts/one.txt", u"/texts/two.txt", u"/texts/three.v2.txt"}) {
      datamodel::one_text_stats_rec r;
      r.filename = name;
      r.tokens = 9;
      holder->Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, holder->Stats(), false));
    }
    for (auto& list : lists) list = NewList();
    // Two clusters and the frame they share, joined under it, as the
    // cluster events leave them.
    Fill(*lists[0], {{u"a x c", 1, 1}, {u"a b c", 1, 1}, {u"a * c", 2, 0}}, false);
    ASSERT_TRUE(lists[0]->Join(2, lists[0]->Entry(0)));
    ASSERT_TRUE(lists[0]->Join(2, lists[0]->Entry(1)));
    Fill(*lists[2], {{u"q r s", 2, 1}}, false);
  }
  void TearDown() override {
    datamodel::BatchProcedures = fOldBatch;
    // Zipping hides the shared progress object, which then keeps errors
    // from being reported to the tests that follow.
    datamodel::GlobalProgress().Hidden = fProgressWasHidden;
    WordlistTest::TearDown();
  }

  std::unique_ptr<TQMWordList> NewList() const {
    return std::make_unique<TQMWordList>(datamodel::EntriesClassOf<TWordlistEntry>(), nullptr, 0,
                                         platform::list_type::WordList);
  }
  std::vector<TQMWordList*> Lists() const { return {lists[0].get(), lists[1].get(), lists[2].get()}; }

  std::unique_ptr<T_WholeWordlistHolder> holder;
  std::unique_ptr<TQMWordList> lists[3];

private:
  datamodel::TBatchProceduresRec fOldBatch;
  bool fProgressWasHidden = false;
};

TEST_F(ClusterWordlistSaving, EachListWithRowsIsSavedUnderItsTextsName) {
  ASSERT_TRUE(SaveTempClusterWordlists(*holder, Lists()));
  // The batch folder gives every saved list the word-list extension; a
  // dotted text name stays whole.
  const std::string ext = platform::DefaultExtFromListType(platform::list_type::WordList);
  const std::string one = PathOf("one_clusters" + ext), three = PathOf("three.v2_clusters" + ext);
  EXPECT_EQ(holder->BatchSavednames, (std::vector<std::string>{one, three}));
  EXPECT_FALSE(std::filesystem::exists(PathOf("two_clusters" + ext)));

  auto back = NewHolder();
  ASSERT_TRUE(back->ReadWholeFromFile(one, platform::current_tool_var));
  EXPECT_EQ(RowsOf(back->Words()), (std::vector<testing::TRow>{{u"a * c", 2, 0}, {u"a b c", 1, 1}, {u"a x c", 1, 1}}));
  EXPECT_EQ(back->Words().JoinedCount(0), 2);
  ASSERT_EQ(back->Stats().Count(), 1);
  EXPECT_EQ(back->Stats().FullFileName(0), u"/texts/one.txt");
  bool noted = false;
  for (const std::u16string& line : back->MainNotes().Lines())
    noted = noted || line.find(u"based on 3 files") != std::u16string::npos;
  EXPECT_TRUE(noted);
  // The list the caller holds keeps its order.
  EXPECT_EQ(lists[0]->Entry(0)->ThisListsMainWordAsWideString(false), u"a x c");

  ASSERT_TRUE(back->ReadWholeFromFile(three, platform::current_tool_var));
  EXPECT_EQ(RowsOf(back->Words()), (std::vector<testing::TRow>{{u"q r s", 2, 1}}));
  EXPECT_EQ(back->Stats().FullFileName(0), u"/texts/three.v2.txt");
}

TEST_F(ClusterWordlistSaving, TheSavedListsAreZippedWhenTheBatchAsks) {
  datamodel::BatchProcedures.Zip_Too = true;
  ASSERT_TRUE(SaveTempClusterWordlists(*holder, Lists()));
  platform::TZipReader zip;
  ASSERT_TRUE(zip.Open(PathOf("cluster lists.zip")));
  EXPECT_EQ(zip.EntryCount(), 2);
}

TEST_F(ClusterWordlistSaving, AListWithoutAStatisticsRowIsReportedAndTheOthersSaved) {
  auto extra = NewList();
  Fill(*extra, {{u"m n o", 3, 1}});
  std::vector<TQMWordList*> four = Lists();
  four.push_back(extra.get());
  EXPECT_FALSE(SaveTempClusterWordlists(*holder, four));
  EXPECT_EQ(holder->BatchSavednames.size(), 2u);
}

}  // namespace
}  // namespace qm::wordlists
