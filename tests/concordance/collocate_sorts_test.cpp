// The collocate list's sort keys on a hand-made list, the custom alphabet
// that takes over the collocate key, the alphabetical reset, the word-cloud
// feed and the Set-column flag.
#include <gtest/gtest.h>

#include "concordance/derived_lists.h"
#include "datamodel/grid_headings.h"
#include "platform/toolhub/records.h"

namespace qm::concordance {
namespace {

// SetUp stores each category under this column and SortedBy makes the same column the current sort
// column. The two uses have to agree, or the category case would no longer be about the strings
// stored here.
constexpr int32_t kCategoryColumn = 4;

struct TRow {
  const char16_t* collocate;
  const char16_t* search_word;
  float score;
  int32_t total;
  const char16_t* category;
};

// Rows made so that every key gives its own order.
const TRow kRows[] = {
    {u"Bee", u"y", 1.5f, 7, u"b"},
    {u"ants", u"z", 0.5f, 9, u"c"},
    {u"crabs", u"x", 2.5f, 3, u""},
    {u"da", u"w", TCollocateEntryRec32::kNoScore, 5, u"a"},
};

class CollocateSortsTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const TRow& r : kRows) {
      auto row = std::make_unique<TCollocateEntry>(&list, true);
      row->data.collocate = r.collocate;
      row->data.search_word = r.search_word;
      row->data.score = r.score;
      row->data.total = r.total;
      // One frequency cell carries the whole total, so the cells of a row still add up to its
      // total.
      row->data.freqs = {r.total};
      // The row for crabs has an empty category and skips this call, which leaves it with no
      // category at all rather than an empty one. The category case relies on that to find it
      // last.
      if (*r.category != 0) row->SetCategoryString(r.category, kCategoryColumn);
      list.Add(std::move(row));
    }
  }
  // Sets the first-level key, sorts the whole list ascending and returns the collocates in their
  // new order. The list keeps that order afterwards, so a later call starts from rows already
  // rearranged by the earlier one.
  std::vector<std::u16string> SortedBy(TCollocateSort key) {
    // EXPECT rather than ASSERT, because a fatal googletest assertion can't be used in a function
    // that returns a value.
    EXPECT_TRUE(list.SetSortKey(0, key));
    list.SetASortAscends(0, true);
    list.current_sort_column = kCategoryColumn;
    list.DoASort(-1, 0, list.Count() - 1, false);
    return Collocates();
  }
  std::vector<std::u16string> Collocates() {
    std::vector<std::u16string> words;
    for (int32_t i = 0; i < list.Count(); ++i)
      words.push_back(dynamic_cast<const TCollocateEntry&>(*list.GetItem(i)).data.collocate);
    return words;
  }

  // Must stay above list: members are constructed in the order of declaration, and list is built
  // from settings.
  platform::TConcSettingsRec32 settings;
  TCollocateList list{settings, 1, 1252, 1033};
};

using Words = std::vector<std::u16string>;

TEST_F(CollocateSortsTest, EveryKeyOrdersTheRowsAndIsKeptPerLevel) {
  using K = TCollocateSort;
  // No two rows tie under any of these keys, so each expected order is the only right one whatever
  // order the previous case left. The totals 3, 5, 7 and 9, for example, can only give crabs, da,
  // Bee, ants. A missing score counts as lower than 0.5, which puts da first by association.
  const struct {
    TCollocateSort key;
    Words ascending;
  } cases[] = {
      {K::col_word, {u"ants", u"Bee", u"crabs", u"da"}},
      {K::col_search_word, {u"da", u"crabs", u"Bee", u"ants"}},
      {K::col_association, {u"da", u"ants", u"Bee", u"crabs"}},
      {K::col_category, {u"da", u"Bee", u"ants", u"crabs"}},  // rows without a category last
      {K::col_total, {u"crabs", u"da", u"Bee", u"ants"}},
      {K::col_reverse_alphabetical, {u"da", u"Bee", u"crabs", u"ants"}},  // ad, eeb, sbarc, stna
      {K::col_word_length, {u"da", u"Bee", u"ants", u"crabs"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortedBy(c.key), c.ascending) << static_cast<int>(c.key);
    EXPECT_EQ(list.GetSortKey(0), c.key);
  }
  EXPECT_EQ(SortedBy(K::col_word_sensitive).back(), u"Bee");  // lower-case initials first
  ASSERT_TRUE(list.SetSortKey(1, K::col_total));
  EXPECT_EQ(list.GetSortKey(1), K::col_total);
  EXPECT_EQ(list.SortLevelsAvailable(), 1);
  ASSERT_TRUE(list.SetSortKey(0, K::col_word));
  EXPECT_EQ(list.SortLevelsAvailable(), 0);  // a new first key clears the others
  // Levels count from 0, so kSortLevels itself is one past the last and is refused.
  EXPECT_FALSE(list.SetSortKey(datamodel::kSortLevels, K::col_word));
}

TEST_F(CollocateSortsTest, ACustomAlphabetTakesOverTheCollocateKey) {
  // The alphabet runs backwards, so the initials d, c, b, a give da, crabs, Bee, ants. Bee takes
  // the place of the small b although it starts with a capital. The collocate key is asked for but
  // reads back as the custom one, while the key for totals is left as it is.
  list.SetCustomSorting(u"d c b a");
  EXPECT_EQ(SortedBy(TCollocateSort::col_word), (Words{u"da", u"crabs", u"Bee", u"ants"}));
  EXPECT_EQ(list.GetSortKey(0), TCollocateSort::col_customsort);
  EXPECT_EQ(SortedBy(TCollocateSort::col_total), (Words{u"crabs", u"da", u"Bee", u"ants"}));
  EXPECT_EQ(list.GetSortKey(0), TCollocateSort::col_total);
}

TEST_F(CollocateSortsTest, TheAlphabeticalResetSortsByTheCollocateAscending) {
  ASSERT_TRUE(list.SetSortKey(0, TCollocateSort::col_total));
  // Starts from a descending sort by total, so both the key and the direction have to change for
  // the reset to pass.
  list.SetASortAscends(0, false);
  list.EnsureAlphabeticalAscendingSort();
  EXPECT_EQ(list.GetSortKey(0), TCollocateSort::col_word);
  EXPECT_TRUE(list.GetASortAscends(0));
  EXPECT_TRUE(list.SortSettings.main_sort_is_alphabetical);
  EXPECT_EQ(list.Cumulative_distinguisher(), -1);
}

TEST_F(CollocateSortsTest, TheCloudWeighsByItsColumnAndEndsWithAZeroedDatum) {
  const struct {
    int32_t column;
    std::vector<int32_t> weights;
  } cases[] = {
      {3, {60, 20, 100, 0}},  // association times 40; no score weighs nothing
      {6, {7, 9, 3, 5}},      // total
  };
  for (const auto& c : cases) {
    list.cloudDataCol = c.column;
    // Running to the end leaves this counter at -98, so it has to go back to 0 before the second
    // column is read.
    list.nextWordCloudNum = 0;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
      const datamodel::TWordFreqAndSourceNum datum = list.GetNextCloudDatum();
      // Nothing sorts the list in this test, so its rows are still in the order of kRows and can
      // be compared by index. The source number counts from 1.
      EXPECT_EQ(datum.word, kRows[i].collocate);
      EXPECT_EQ(datum.weight, c.weights[i]) << c.column << " row " << i;
      EXPECT_EQ(datum.source_num, static_cast<int32_t>(i) + 1);
    }
    const datamodel::TWordFreqAndSourceNum end = list.GetNextCloudDatum();
    EXPECT_EQ(end.weight, 0);
    EXPECT_TRUE(end.word.empty());
    EXPECT_EQ(list.nextWordCloudNum, -98);
  }
}

TEST_F(CollocateSortsTest, TheSetColumnFlagFollowsTheHeadingsHelpTopic) {
  datamodel::grid_head_type32 heading;
  heading.help_context = 1950;
  // Refreshed once before the heading is added, so that the later true can only come from the
  // heading with topic 1950.
  list.RefreshSetColumnFlag();
  EXPECT_FALSE(list.has_set_column);
  list.GridHeadings().AddOne(heading);
  list.RefreshSetColumnFlag();
  EXPECT_TRUE(list.has_set_column);
}

}  // namespace
}  // namespace qm::concordance
