// Three-level sorting: random lists against std::stable_sort with a
// lexicographic comparator (the sort itself is not stable, so only the keys
// are compared), partial ranges, missing routines, busy lists, the category
// order and what the list remembers about its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

#include "datamodel/base_data_class.h"
#include "fixture_list.h"

namespace qm::datamodel {
namespace {

using TKeys = std::array<int32_t, kSortLevels>;

// The inherited constructors leave keys at zero, so an entry ties with others on each level until
// AddKeys fills it.
class TKeyedEntry : public TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;
  TKeys keys{};
};

// A list whose level L compares key L of its entries.
class TKeyedList : public TQMBaseDataClass {
public:
  // The routines hold the list's address, so a list must stay where it was built. The level is
  // captured by value, as the loop variable is gone when they run.
  TKeyedList()
      : TQMBaseDataClass(EntriesClassOf<TKeyedEntry>(), 0, platform::list_type::WordList, true, 1252, 1033, 0) {
    for (int level = 0; level < kSortLevels; ++level)
      SortSettings.mainsorts[level] = [this, level](TQMBaseListObject* item) {
        // The routine gets one item only. The other side of the comparison is the base value that
        // SetBase stored before.
        return IntegerComparison(static_cast<TKeyedEntry*>(item)->keys[level]);
      };
  }
  // One base_compare_int serves all levels, so the base must be set again when the sort goes on to
  // another level; SortStage must be the index of the routine that is called next.
  void SetBase(TQMBaseListObject* p, TSortLevel SortStage) override {
    base_compare_int = static_cast<TKeyedEntry*>(p)->keys[SortStage];
  }
  void AddKeys(const TKeys& keys) {
    auto entry = std::make_unique<TKeyedEntry>(this, true);
    // The keys go in before Add, because the move gives the entry away and leaves the local
    // pointer null.
    entry->keys = keys;
    Add(std::move(entry));
  }
  TKeys KeysAt(int32_t i) const { return static_cast<TKeyedEntry*>(GetItem(i))->keys; }
  std::vector<TKeys> AllKeys() const {
    std::vector<TKeys> keys;
    for (int32_t i = 0; i < Count(); ++i) keys.push_back(KeysAt(i));
    return keys;
  }
  // Random rows often have equal keys, so only the address of an entry shows whether it moved. The
  // list still owns the entries.
  std::vector<const TQMBaseListObject*> Identities() const {
    std::vector<const TQMBaseListObject*> ids;
    for (int32_t i = 0; i < Count(); ++i) ids.push_back(GetItem(i));
    return ids;
  }
};

// Keys run from 0 to key_range - 1. A small range forces ties that the later levels must settle:
// with 3 there are 27 different triples, so 600 rows must repeat some. A fixed seed gives the same
// engine output on each run.
void FillRandom(TKeyedList& list, int32_t n, int32_t key_range, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> key(0, key_range - 1);
  for (int32_t i = 0; i < n; ++i) list.AddKeys({key(random), key(random), key(random)});
}

// The order the sort must give: lexicographic over the applied levels, each
// in its own direction.
void OracleSort(std::vector<TKeys>& keys, int levels, const std::array<bool, kSortLevels>& ascending) {
  std::stable_sort(keys.begin(), keys.end(), [&](const TKeys& a, const TKeys& b) {
    for (int level = 0; level < levels; ++level) {
      // A tie passes to the next level. With directions true, false, true, {1,2,0} and {1,0,5} tie
      // on level 0, and the descending level 1 puts the 2 first.
      if (a[level] == b[level]) continue;
      return ascending[level] ? a[level] < b[level] : a[level] > b[level];
    }
    // Rows equal on the applied levels must give false both ways, as std::stable_sort requires a
    // strict ordering.
    return false;
  });
}

// Keys beyond the applied levels are not compared.
void ExpectSameOnLevels(const std::vector<TKeys>& got, const std::vector<TKeys>& want, int levels) {
  // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    for (int level = 0; level < levels; ++level)
      ASSERT_EQ(got[i][level], want[i][level]) << "row " << i << " level " << level;
}

struct TRandomSortCase {
  const char* name;
  int32_t n;
  int32_t key_range;
  // Index of the last level in use, not a count: 0 sorts by the main key alone and 2 by all three.
  TSortLevel levels_available;
  std::array<bool, kSortLevels> ascending;
  int32_t start;   // -1: from the first entry
  int32_t finish;  // -1: to the last entry
};

class RandomSort : public ::testing::TestWithParam<TRandomSortCase> {};

TEST_P(RandomSort, AgreesWithTheOracleInsideTheRangeAndLeavesTheRestAlone) {
  const TRandomSortCase& c = GetParam();
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    TKeyedList list;
    FillRandom(list, c.n, c.key_range, seed);
    list.SetSortLevelsAvailable(c.levels_available);
    for (TSortLevel level = 0; level < kSortLevels; ++level) list.SetASortAscends(level, c.ascending[level]);
    const int32_t start = c.start < 0 ? 0 : c.start;
    const int32_t finish = c.finish < 0 ? c.n - 1 : c.finish;
    const auto before_ids = list.Identities();
    std::vector<TKeys> want = list.AllKeys();
    // An empty list gives finish = -1 and a single entry gives finish = 0, so both skip the block,
    // and no iterators are formed for an empty range.
    if (start < finish) {
      // finish is inclusive, hence the + 1: a range of 97 to 301 copies 205 rows.
      std::vector<TKeys> inside(want.begin() + start, want.begin() + finish + 1);
      OracleSort(inside, c.levels_available + 1, c.ascending);
      std::copy(inside.begin(), inside.end(), want.begin() + start);
    }

    // For an open end the call gets a bound outside the list, -5 or n + 5, while the expected
    // order was worked out for 0 and n - 1. The sort must therefore cut its bounds to the list.
    list.DoASort(-1, c.start < 0 ? -5 : c.start, c.finish < 0 ? c.n + 5 : c.finish, false);

    ExpectSameOnLevels(list.AllKeys(), want, c.levels_available + 1);
    const auto after_ids = list.Identities();
    for (int32_t i = 0; i < c.n; ++i) {
      // Rows outside the range are checked by address, since a swap of two rows with equal keys
      // would not show in the keys.
      if (i < start || i > finish) {
        EXPECT_EQ(after_ids[i], before_ids[i]) << "outside row " << i << " moved";
      }
    }
    // Ordering both address lists makes them comparable whatever the sort did. They are equal only
    // if each entry is still there exactly once.
    auto sorted_before = before_ids, sorted_after = after_ids;
    std::sort(sorted_before.begin(), sorted_before.end());
    std::sort(sorted_after.begin(), sorted_after.end());
    EXPECT_EQ(sorted_after, sorted_before) << "the sort lost or doubled entries";
    EXPECT_FALSE(list.ListBusy());
  }
}

// The sizes cover the edges (0, 1 and 2 rows) as well as long lists full of ties. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, RandomSort,
    ::testing::Values(
        TRandomSortCase{"Empty", 0, 3, 2, {true, true, true}, -1, -1},
        TRandomSortCase{"One", 1, 3, 2, {true, true, true}, -1, -1},
        TRandomSortCase{"Two", 2, 3, 2, {false, true, true}, -1, -1},
        TRandomSortCase{"SevenAllAscending", 7, 3, 2, {true, true, true}, -1, -1},
        TRandomSortCase{"ManyMixedDirections", 600, 3, 2, {true, false, true}, -1, -1},
        TRandomSortCase{"ManyAllDescending", 600, 4, 2, {false, false, false}, -1, -1},
        TRandomSortCase{"TwoLevelsOnly", 300, 3, 1, {false, true, true}, -1, -1},
        TRandomSortCase{"MainLevelOnly", 300, 3, 0, {true, true, true}, -1, -1},
        TRandomSortCase{"DistinctKeys", 500, 100000, 2, {true, true, true}, -1, -1},
        TRandomSortCase{"MiddleRange", 400, 3, 2, {true, false, true}, 97, 301},
        TRandomSortCase{"RangeAtTheStart", 200, 2, 2, {false, true, false}, 0, 50},
        TRandomSortCase{"RangeAtTheEnd", 200, 2, 2, {true, true, true}, 150, -1},
        TRandomSortCase{"BigWithProgress", 5001, 5, 2, {true, false, false}, -1, -1}),
    [](const ::testing::TestParamInfo<TRandomSortCase>& info) { return std::string(info.param.name); });

TEST(Sort, ARangeOfOneEntryChangesNothing) {
  TKeyedList list;
  FillRandom(list, 5, 3, 7);
  const auto before = list.Identities();
  list.DoASort(-1, 2, 2, false);
  EXPECT_EQ(list.Identities(), before);
  // This also needs FillRandom to leave the list unmodified, since nothing resets the flag before
  // the sort.
  EXPECT_FALSE(list.Modified());
}

TEST(Sort, AMissingSecondRoutineSortsOnlyByTheMainKey) {
  TKeyedList list;
  FillRandom(list, 200, 3, 11);
  // Level 2 keeps its routine, so the gap lies in the middle of the levels. Only key 0 is compared
  // below, because rows that tie on it may come in any order.
  list.SortSettings.mainsorts[1] = nullptr;
  list.SetSortLevelsAvailable(2);
  for (TSortLevel level = 0; level < kSortLevels; ++level) list.SetASortAscends(level, true);
  std::vector<TKeys> want = list.AllKeys();
  OracleSort(want, 1, {true, true, true});
  list.DoASort(-1, 0, list.Count() - 1, false);
  ExpectSameOnLevels(list.AllKeys(), want, 1);
  // The main level was applied, so the sort counts as done.
  EXPECT_TRUE(list.LastSortSettings.ascending_orders[0]);
}

TEST(Sort, AMissingMainRoutineLeavesOrderAndKnowledgeAlone) {
  TKeyedList list;
  FillRandom(list, 50, 3, 5);
  list.SortSettings.mainsorts[0] = nullptr;
  list.SortSettings.main_sort_is_alphabetical = true;
  // The flag is set beforehand so that a sort which gives up, yet clears it, would be noticed.
  // LastSortSettings must not pick it up either, as no sort took place.
  list.SortSettings.sort_is_alph_ascending = true;
  list.SetASortAscends(0, true);
  const auto before = list.Identities();
  list.DoASort(-1, 0, list.Count() - 1, true);
  EXPECT_EQ(list.Identities(), before);
  EXPECT_TRUE(list.SortSettings.sort_is_alph_ascending);
  EXPECT_FALSE(list.LastSortSettings.sort_is_alph_ascending);
  EXPECT_FALSE(list.UndoList.CanUnDo());
}

TEST(Sort, ABusyListIsLeftAsItWas) {
  TKeyedList list;
  FillRandom(list, 50, 3, 9);
  list.SortSettings.main_sort_is_alphabetical = true;
  list.SetASortAscends(0, true);
  // The flag stands for other work on the list. The sort must turn back before it touches order,
  // settings or undo, and must leave the flag to whoever set it.
  list.SetListBusy(true);
  const auto before = list.Identities();
  list.DoASort(2, 0, list.Count() - 1, true);
  EXPECT_EQ(list.Identities(), before);
  EXPECT_FALSE(list.SortSettings.sort_is_alph_ascending);
  EXPECT_FALSE(list.LastSortSettings.main_sort_is_alphabetical);
  EXPECT_FALSE(list.UndoList.CanUnDo());
  EXPECT_TRUE(list.ListBusy());
}

TEST(Sort, TheAlphabeticalFlagNeedsAWholeAscendingAlphabeticalSort) {
  struct TCase {
    bool alphabetical;
    bool ascending;
    bool whole;
    bool flag;
  } cases[] = {{true, true, true, true}, {true, true, false, false}, {true, false, true, false},
               {false, true, true, false}};
  for (const TCase& c : cases) {
    TKeyedList list;
    FillRandom(list, 30, 5, 3);
    list.SortSettings.main_sort_is_alphabetical = c.alphabetical;
    list.SetASortAscends(0, c.ascending);
    list.DoASort(-1, 0, c.whole ? list.Count() - 1 : 10, false);
    EXPECT_EQ(list.SortSettings.sort_is_alph_ascending, c.flag);
    EXPECT_EQ(list.LastSortSettings.sort_is_alph_ascending, c.flag);
  }
}

TEST(Sort, ARoutineThatThrowsLeavesTheListNotBusy) {
  TKeyedList list;
  FillRandom(list, 20, 3, 1);
  // Sorting 20 entries cannot be done without a comparison, so the exception arises in the middle
  // of the sort. It must reach the caller, and the busy flag must still be taken back, or later
  // sorts would be refused.
  list.SortSettings.mainsorts[0] = [](TQMBaseListObject*) -> int32_t { throw std::runtime_error("broken key"); };
  EXPECT_THROW(list.DoASort(-1, 0, list.Count() - 1, false), std::runtime_error);
  EXPECT_FALSE(list.ListBusy());
}

TEST(Sort, TheHeadingsMarkOnlyAGivenColumn) {
  TKeyedList list;
  FillRandom(list, 10, 3, 2);
  grid_head_type32 h;
  for (int i = 0; i < 3; ++i) list.GridHeadings().AddOne(h);
  // Column -1 means that no heading is to be marked, so the three marks stay 0.
  list.DoASort(-1, 0, list.Count() - 1, false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetColumnSortMark(i), 0);
  list.SetASortAscends(0, false);
  list.DoASort(1, 0, list.Count() - 1, false);
  EXPECT_EQ(list.GetColumnSortMark(1), static_cast<uint8_t>(TSortMark::Descending));
  EXPECT_EQ(list.GetColumnSortMark(0), 0);
}

TEST(Sort, TopIdenticallySortedEndsTheTopRun) {
  TKeyedList list;
  // The top run covers rows 0 to 2, so the answer is the index 2. The 4 in the last row does not
  // count, because the 1 interrupts the run. A level without a routine gives -1.
  for (int32_t k : {4, 4, 4, 1, 4}) list.AddKeys({k, 0, 0});
  EXPECT_EQ(list.TopIdenticallySorted(0), 2);
  list.SortSettings.mainsorts[2] = nullptr;
  EXPECT_EQ(list.TopIdenticallySorted(2), -1);
}

TEST(Sort, SortSettingsAccessors) {
  TKeyedList list;
  list.SetThreeWaySortItemIndex(2, 17);
  EXPECT_EQ(list.GetThreeWaySortItemIndex(2), 17);
  list.SetASortAscends(1, true);
  list.ToggleASortAscends(1);
  EXPECT_FALSE(list.GetASortAscends(1));
  // One toggle makes the main level ascending, so a new list starts with it descending.
  list.ToggleMainSortAscends();
  EXPECT_TRUE(list.GetASortAscends(0));
  list.SetMainSortAlphabetical(true);
  EXPECT_TRUE(list.SortSettings.knows_whether_alph_ascending);
  list.ClearSorts();
  EXPECT_FALSE(list.SortSettings.main_sort_is_alphabetical);
  EXPECT_EQ(list.GetThreeWaySortItemIndex(2), 0);
}

// Category sorts: key = the row's category text and colour in the sort
// column; rows without one come last in ascending order.
class TCategorySortedList : public testing::TFixtureList {
public:
  TCategorySortedList() : TFixtureList(true) {
    current_sort_column = kSetColumn;
    SortSettings.mainsorts[0] = [this](TQMBaseListObject* item) { return CategoryComparison(item); };
  }
  // The item passed in is ignored: the key comes from compare_ID_base, which must be set before
  // this call.
  void SetBase(TQMBaseListObject*, TSortLevel) override { base_compare_widestring = CategoryKeyOf(compare_ID_base); }
};

TEST(Sort, RowsWithoutACategoryComeLastInAscendingOrder) {
  for (bool ascending : {true, false}) {
    TCategorySortedList list;
    const char16_t* categories[] = {u"", u"noun", u"", u"adj", u"verb", u""};
    for (int i = 0; i < 6; ++i) {
      const int32_t row = list.AddRow(u"w");
      // All rows hold the same word, so only the category can decide their order.
      list.Entry(row).SetCategoryString(categories[i], TCategorySortedList::kSetColumn);
    }
    list.SetASortAscends(0, ascending);
    list.DoASort(-1, 0, list.Count() - 1, false);
    std::vector<std::u16string> got;
    for (int32_t i = 0; i < list.Count(); ++i)
      got.push_back(list.Entry(i).GetCategory(TCategorySortedList::kSetColumn).text);
    // The three rows without a category stay at the end in both directions. Merely reversing the
    // ascending result would put them first.
    const std::vector<std::u16string> want =
        ascending ? std::vector<std::u16string>{u"adj", u"noun", u"verb", u"", u"", u""}
                  : std::vector<std::u16string>{u"verb", u"noun", u"adj", u"", u"", u""};
    EXPECT_EQ(got, want) << "ascending " << ascending;
  }
}

TEST(Sort, ReversedWordsCompareByTheirEndings) {
  testing::TFixtureList list(false);
  // The base is stored already reversed, so a comparison has only its own argument left to
  // reverse.
  list.SetReverseWordBase(TStoredWord(std::string("walking")));
  EXPECT_EQ(list.freverse_word, TStoredWord(std::string("gniklaw")));
  EXPECT_EQ(list.ReverseWordComparison(TStoredWord(std::string("walking"))), 0);
  EXPECT_LT(list.ReverseWordComparison(TStoredWord(std::string("walked"))), 0);  // "deklaw" < "gniklaw"
  // A wide word takes the other form of storage, which must be reversed as well.
  TStoredWord wide(std::u16string(u"abc"));
  TQMBaseDataClass::ReverseWordInPlace(wide);
  EXPECT_EQ(wide.Wide(), u"cba");
}

}  // namespace
}  // namespace qm::datamodel
