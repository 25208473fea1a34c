// Collocates of the fixture concordance counted by hand, the position
// columns, the cells, and association scores that are marked computed only
// when something was scored.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "concordance/collocate_compute.h"
#include "datamodel/standard_headings.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/maths/association.h"
#include "platform/rt/globals.h"
#include "derived_fixture.h"

namespace qm::concordance {
namespace {

using testing::DerivedListsTest;

// A row worked out by hand. The position of the search word itself counts in total but on neither
// side, which is why cat has total 2 with left 0 and right 0.
struct TExpectedCollocate {
  std::u16string word;
  int32_t total, left, right;
};

// i is a row in the list's current order, so after a sort the same number may give another
// collocate. The cast throws std::bad_cast if the row holds another type.
const TCollocateEntryRec32& RowData(T_WholeConcordHolder& h, int32_t i) {
  return dynamic_cast<const TCollocateEntry&>(*h.CollocateList().GetItem(i)).data;
}

TEST_F(DerivedListsTest, CollocatesCountEveryPositionOfTheSpan) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  EXPECT_TRUE(holder_->work_done.Collocates_computed);
  // Line 1: the | cat | sat on the mat the; line 2: sat on the mat the | cat | ran.
  const TExpectedCollocate expected[] = {
      {u"the", 5, 3, 2}, {u"cat", 2, 0, 0}, {u"mat", 2, 1, 1},
      {u"on", 2, 1, 1},  {u"sat", 2, 1, 1}, {u"ran", 1, 0, 1},
  };
  ASSERT_EQ(holder_->CollocateList().Count(), 6);
  // Rows come by falling total, with equal totals in alphabetical order: cat, mat, on and sat with
  // 2 each stand before ran with 1.
  for (int32_t i = 0; i < 6; ++i) {
    const TCollocateEntryRec32& d = RowData(*holder_, i);
    SCOPED_TRACE(i);
    EXPECT_EQ(d.collocate, expected[i].word);
    EXPECT_EQ(d.total, expected[i].total);
    EXPECT_EQ(d.left_total, expected[i].left);
    EXPECT_EQ(d.right_total, expected[i].right);
    EXPECT_EQ(d.texts, 1);
    EXPECT_EQ(d.sw_number, 0);
    // One slot for each position from 45 to 55, five on either side of the search word at 50; slot
    // k is position 45 + k.
    EXPECT_EQ(d.freqs.size(), 11u);
  }
  // "the" at 47, 49 (twice), 53 and 55.
  EXPECT_EQ(RowData(*holder_, 0).freqs, (std::vector<int32_t>{0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 1}));
  EXPECT_EQ(RowData(*holder_, 0).highest, 2);
}

TEST_F(DerivedListsTest, PositionColumnsMapToTheSpan) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  const TCollocateList& list = holder_->CollocateList();
  const int32_t n = datamodel::OfficialStandardNOfHeaders(platform::list_type::Collocates);
  // n is the number of standard columns, so position columns start at n: column n is position 45
  // and n + 10 is position 55. The other columns tried give 102, the answer for no position, as
  // does column n when the last argument is false or the row is outside the list.
  EXPECT_EQ(ColToSpan(list, n, 0, true), 45);
  EXPECT_EQ(ColToSpan(list, n + 10, 0, true), 55);
  for (int32_t column : {0, 3, 6, n + 11}) EXPECT_EQ(ColToSpan(list, column, 0, true), 102) << column;
  EXPECT_EQ(ColToSpan(list, n, 0, false), 102);
  bool most = false;
  // Column n + 4 is position 49, where "the" occurs twice. That equals the row's highest count, so
  // the flag is set as well.
  EXPECT_EQ(CollocateValue(list, n + 4, 0, true, &most), 2.0f);
  EXPECT_TRUE(most);
  EXPECT_EQ(CollocateValue(list, 6, 0, true), 5.0f);
  EXPECT_EQ(CollocateValue(list, 0, 3, true), 4.0f);
  EXPECT_EQ(holder_->CollocateList().OnNumericalData(7, 0), 3.0f);
  EXPECT_EQ(CollocateValue(list, 6, 99, true), 1.0f);  // outside the list
  EXPECT_EQ(ColToSpan(list, n, 99, true), 102);
}

TEST_F(DerivedListsTest, CollocatesResortByTheirKeys) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  TCollocateList& list = holder_->CollocateList();
  auto words = [&] {
    std::vector<std::u16string> w;
    for (int32_t i = 0; i < list.Count(); ++i) w.push_back(RowData(*holder_, i).collocate);
    return w;
  };
  // The first key falls and the second breaks ties in rising order: "the" has 2 on the right, then
  // mat, on, ran and sat have 1 each and go by word, and cat with 0 comes last.
  ASSERT_TRUE(list.SetSortKey(0, TCollocateSort::col_total_right));
  ASSERT_TRUE(list.SetSortKey(1, TCollocateSort::col_word));
  list.SetASortAscends(0, false);
  list.SetASortAscends(1, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(words(), (std::vector<std::u16string>{u"the", u"mat", u"on", u"ran", u"sat", u"cat"}));
  // This is a slot of freqs, counted from position 45. Only "the" occurs at 49, and with key 0
  // still falling it must come first; the other rows tie at 0 there, so their order is left
  // unchecked.
  list.CurrentCollocFreqnum = 4;  // position 49
  ASSERT_TRUE(list.SetSortKey(0, TCollocateSort::col_freq));
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(words().front(), u"the");
}

class CollocateThresholdTest : public DerivedListsTest {
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    // Both limits include their own value: cat with total 2 and "the" with three letters stay,
    // while ran falls to the frequency limit and "on" to the length limit.
    s.SetMinCollocateFrequency(2);
    s.SetMinCollocateLength(3);
  }
};

TEST_F(CollocateThresholdTest, RowsBelowTheThresholdsAreDropped) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  std::vector<std::u16string> words;
  for (int32_t i = 0; i < holder_->CollocateList().Count(); ++i) words.push_back(RowData(*holder_, i).collocate);
  EXPECT_EQ(words, (std::vector<std::u16string>{u"the", u"cat", u"mat", u"sat"}));
}

TEST_F(DerivedListsTest, StopListedCollocatesAreDropped) {
  const platform::tool_type tool = platform::current_tool_var;
  platform::SetLemmaMatchStopWanted(static_cast<int32_t>(tool), 2, true);
  platform::SetLemmaMatchStopFilename(static_cast<int32_t>(tool), 2, WriteFile("stop.txt", "the\non\n"));
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  // The stop list and its wanted flag are global to the program, so they are cleared as soon as
  // the collocates are computed, before the rows are compared.
  platform::ClearOne(tool, 2);
  platform::SetLemmaMatchStopWanted(static_cast<int32_t>(tool), 2, false);
  std::vector<std::u16string> words;
  for (int32_t i = 0; i < holder_->CollocateList().Count(); ++i) words.push_back(RowData(*holder_, i).collocate);
  EXPECT_EQ(words, (std::vector<std::u16string>{u"cat", u"mat", u"sat", u"ran"}));
  EXPECT_TRUE(holder_->Settings().DropCollocateStopWords());
}

TEST_F(DerivedListsTest, FormsJoinUnderTheirHeadAndTheHeadShowsLemmaTotals) {
  const platform::tool_type tool = platform::current_tool_var;
  ASSERT_GT(platform::LoadedOne(tool, WriteFile("lemmas.txt", "sat -> ran\n"), platform::kLemmaList, 1033), 0);
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  TCollocateList& list = holder_->CollocateList();
  // Joining needs the loaded lemma list, so that list is cleared only after this call; the joined
  // totals stay in the rows.
  list.CheckLemmas(false);
  platform::ClearOne(tool, platform::kLemmaList);
  const int32_t sat = 4;
  ASSERT_EQ(RowData(*holder_, sat).collocate, u"sat");
  EXPECT_TRUE(holder_->Settings().LemmaTotals());
  EXPECT_EQ(CollocateValue(list, 6, sat, false), 3.0f);  // sat 2 + ran 1
  // Column 8 is the right total: sat has 1 and ran has 1, which makes 2 for the head.
  EXPECT_EQ(CollocateValue(list, 8, sat, false), 2.0f);
  EXPECT_EQ(CollocateValue(list, 6, sat, true), 2.0f);
  EXPECT_EQ(RowData(*holder_, 0).lemma_total, 0);  // "the" has no forms
  EXPECT_EQ(list.LemmaListFromThisList(), (std::vector<std::u16string>{u"sat -> ran"}));

  // After both calls lemma_total is back to 0, the value of a row with no forms joined to it.
  list.UnJoinAll();
  list.DoPostJoinOrUnjoiningOperation();
  EXPECT_EQ(RowData(*holder_, sat).lemma_total, 0);
}

// The grid's text of a data row's cell.
std::u16string CellText(TCollocateList& list, int32_t column, int32_t row) {
  // Grid rows run one ahead of data rows, so data row 0 is grid row 1.
  int32_t grid_row = row + 1;
  const datamodel::drawgrid_data_rec rec = list.DrawgridDataRec(column, grid_row, list.BaseGridKind, true);
  return rec.prefix + rec.text + rec.suffix;
}

float CellValue(TCollocateList& list, int32_t column, int32_t row) {
  int32_t grid_row = row + 1;
  return static_cast<float>(list.DrawgridDataRec(column, grid_row, list.BaseGridKind, false).value);
}

TEST_F(DerivedListsTest, CellsShowTheCollocateItsSearchWordAndTheLemmaValuesOfAHead) {
  const platform::tool_type tool = platform::current_tool_var;
  ASSERT_GT(platform::LoadedOne(tool, WriteFile("lemmas.txt", "sat -> ran\n"), platform::kLemmaList, 1033), 0);
  WriteFile("a.txt", kText);
  // The search word is given in capitals to show that matching ignores case and that the cell
  // still shows it in lower case.
  MakeHolder({u"CAT"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_TRUE(ComputeCollocates(*holder_));
  TCollocateList& list = holder_->CollocateList();
  list.CheckLemmas(false);
  platform::ClearOne(tool, platform::kLemmaList);
  const int32_t sat = 4;
  ASSERT_EQ(RowData(*holder_, sat).collocate, u"sat");
  EXPECT_EQ(CellText(list, 1, sat), u"sat");
  EXPECT_EQ(CellText(list, 2, sat), u"cat") << "the search word, in lower case";
  EXPECT_EQ(CellValue(list, 6, sat), 3.0f) << "sat 2 and ran 1 joined under it";
  EXPECT_EQ(CellValue(list, 6, 0), 5.0f) << "the, without forms, shows its own total";
  EXPECT_EQ(CellValue(list, 7, 0), 3.0f);
}

struct MergeCase {
  bool merged;
  std::vector<int32_t> sw_numbers_of_the;
};

class CollocateMergeTest : public DerivedListsTest, public ::testing::WithParamInterface<MergeCase> {
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam is valid in this
  // hook whenever the set-up calls it.
  void ConfigureDerived(platform::TConcSettingsRec32& s) override { s.SetMergeSearchWords(GetParam().merged); }
};

TEST_P(CollocateMergeTest, SearchWordsKeepTheirOwnRowsUnlessMerged) {
  WriteFile("a.txt", kText);
  MakeHolder({u"cat", u"mat"});
  ASSERT_TRUE(Run("a.txt").ok);
  ASSERT_TRUE(ComputeCollocates(*holder_));
  std::vector<int32_t> sw_numbers;
  for (int32_t i = 0; i < holder_->CollocateList().Count(); ++i)
    if (RowData(*holder_, i).collocate == u"the") sw_numbers.push_back(RowData(*holder_, i).sw_number);
  // Sorted because the order of the two rows for the same word is not part of what is expected.
  std::sort(sw_numbers.begin(), sw_numbers.end());
  EXPECT_EQ(sw_numbers, GetParam().sw_numbers_of_the);
  // The search-word cell: the row's own, or all of them in brackets.
  for (int32_t i = 0; i < holder_->CollocateList().Count(); ++i)
    if (RowData(*holder_, i).collocate == u"the") {
      EXPECT_EQ(CellText(holder_->CollocateList(), 2, i),
                GetParam().merged ? u"(cat/mat)" : RowData(*holder_, i).search_word);
    }
}

// Unmerged, "the" has one row for search word 0 and one for search word 1; merged, a single row
// numbered -2 stands for both.
INSTANTIATE_TEST_SUITE_P(Merging, CollocateMergeTest,
                         ::testing::Values(MergeCase{false, {0, 1}}, MergeCase{true, {-2}}));

class CollocateBarrierTest : public DerivedListsTest {
  void ConfigureDerived(platform::TConcSettingsRec32& s) override { s.SetCollocatesStopAt(1); }
};

TEST_F(CollocateBarrierTest, CountingStopsAtTheFullStop) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  const TCollocateEntryRec32& the = RowData(*holder_, 0);
  EXPECT_EQ(the.collocate, u"the");
  EXPECT_EQ(the.total, 3);  // 49, 53 of line 1 and 49 of line 2
}

class AssociationTest : public DerivedListsTest {
protected:
  // The map is moved into the closure, so the result stays usable after this method returns. Find
  // writes f only for a known word and leaves it alone when it returns false.
  TReferenceFrequencies Reference(std::map<std::u16string, int32_t> freqs) {
    TReferenceFrequencies r;
    r.total = 100000;
    r.Find = [freqs = std::move(freqs)](std::u16string_view w, int32_t& f) {
      const auto it = freqs.find(std::u16string(w));
      if (it == freqs.end()) return false;
      f = it->second;
      return true;
    };
    return r;
  }
};

TEST_F(AssociationTest, ScoresRowsTheReferenceKnows) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  // The search word cat has to be in the reference along with the collocates, since its frequency
  // goes into the score.
  const TReferenceFrequencies reference = Reference({{u"cat", 10}, {u"the", 5000}, {u"sat", 20}});
  ASSERT_TRUE(ComputeCollocateAssociation(*holder_, &reference, 6, nullptr));
  EXPECT_TRUE(holder_->work_done.Association_computed);
  const TCollocateEntryRec32& the = RowData(*holder_, 0);
  // The expected score takes 5 as the total of "the", 10 as the reference frequency of cat, 5000
  // as that of "the" and 100000 as the size of the reference. The measure is read from the
  // settings so that the check follows them.
  EXPECT_FLOAT_EQ(the.score, static_cast<float>(platform::RelationshipComputation(
                                 static_cast<platform::TMutualInfoProc>(holder_->Settings().AssociationMeasure()), 5,
                                 10, 5000, 100000, 5)));
  EXPECT_EQ(RowData(*holder_, 2).score, TCollocateEntryRec32::kNoScore);  // "mat" is not in the reference
}

TEST_F(AssociationTest, FailuresAreNotMarkedComputed) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeCollocates(*holder_));
  EXPECT_FALSE(ComputeCollocateAssociation(*holder_, nullptr, 6, nullptr));
  EXPECT_FALSE(holder_->work_done.Association_computed);
  // This reference knows a collocate but not the search word, so nothing can be scored; the call
  // returns false and the flag stays down, as with no reference at all.
  const TReferenceFrequencies without_node = Reference({{u"the", 5000}});
  EXPECT_FALSE(ComputeCollocateAssociation(*holder_, &without_node, 6, nullptr));
  EXPECT_FALSE(holder_->work_done.Association_computed);
}

TEST(CollocateScript, WordsWithinTheScriptsRangesPass) {
  platform::TCollocateScriptSettingsRec script;
  script.SetMinWordLength(2);
  script.SetMaxWordLength(5);
  script.SetMinWordFrequency(3);
  script.SetMaxWordFrequency(100);
  script.SetMinTexts(1);
  script.SetMaxTexts(4);
  struct TCase {
    std::u16string word;
    int32_t freq, texts;
    bool passes;
  };
  const TCase cases[] = {
      {u"ab", 3, 1, true},     {u"abcde", 100, 4, true},  // every bound included
      {u"a", 50, 2, false},    {u"abcdef", 50, 2, false},  // length
      {u"abc", 2, 2, false},   {u"abc", 101, 2, false},    // frequency
      {u"abc", 50, 0, false},  {u"abc", 50, 5, false},     // texts
  };
  for (const TCase& c : cases) EXPECT_EQ(WordPassesLimits(script, c.word, c.freq, c.texts), c.passes);
  // The word, frequency and text count used next lie within every range, so only the stop can turn
  // the answer to false. The global is reset afterwards so that later tests do not see it.
  platform::panic_mode = 1;
  EXPECT_FALSE(WordPassesLimits(script, u"abc", 50, 2)) << "a stop was asked for";
  platform::panic_mode = 0;
}

}  // namespace
}  // namespace qm::concordance
