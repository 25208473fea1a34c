// The base list's storage, entry status and selections.
#include <gtest/gtest.h>

#include "datamodel/errors.h"
#include "fixture_list.h"

namespace qm::datamodel {
namespace {

using testing::TFixtureList;

// The steps are 4 up to 12, then 16 up to 76, then a quarter of the capacity rounded down: 76 + 19
// = 95, 95 + 23 = 118. Going up to 200 rows takes the list through all three stages.
TEST(BaseStorageTest, CapacityGrowsBySmallStepsThenByAQuarter) {
  TFixtureList list(true);
  std::vector<int32_t> capacities;
  for (int i = 1; i <= 200; ++i) {
    list.AddRow(u"w");
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183, 228}));
}

TEST(BaseStorageTest, CapacityOutsideItsRangeIsRefused) {
  TFixtureList list(true);
  list.AddRow(u"a");
  list.AddRow(u"b");
  // With two rows, a capacity of 1 would cut off an entry, so it is refused just like one above
  // the maximum. The list stays usable, as setting 10 afterwards shows.
  EXPECT_THROW(list.SetCapacity(1), EDataModelError);
  EXPECT_THROW(list.SetCapacity(TQMBaseDataClass::kMaxCapacity + 1), EDataModelError);
  list.SetCapacity(10);
  EXPECT_EQ(list.Capacity(), 10);
}

TEST(BaseStorageTest, BadIndexesRaiseTheirMessages) {
  TFixtureList list(true);
  list.AddRow(u"a");
  // Each call is wrapped in a lambda so that it runs inside the try block below and not while the
  // table is built.
  struct Case { std::function<void()> call; const char* message; };
  const Case cases[] = {
      {[&] { list.GetItem(1); }, "trying to get data index 1 (Count = 1)"},
      {[&] { list.GetItem(-1); }, "trying to get data index -1 (Count = 1)"},
      {[&] { list.PutItem(2, nullptr); }, "Putting entry 2 (Count = 1)"},
      {[&] { list.Remove(1); }, "Removing entry 1 (Count=1)"},
      {[&] { list.GetMarcacao(-1); }, "trying to get marcacao index -1 (Count = 1)"},
      {[&] { list.GetAWordAsString(5, 1); }, "trying to get row index 5 (Count = 1)"},
      {[&] { list.EntryFlags(1); }, "trying to get data index 1 (Count = 1)"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Without this, a call that failed to throw would pass unnoticed.
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EDataModelError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Writing to a row out of range is silently ignored, unlike reading, which throws.
  list.SetAWordAsString(-1, 1, u"x");
  list.SetAWordAsString(1, 1, u"x");
  EXPECT_EQ(list.GetAWordAsString(0, 1), u"a");
}

TEST(BaseStorageTest, RemoveHandsTheEntryBackAndPackDropsEmptySlots) {
  TFixtureList list(false);
  for (const char16_t* w : {u"a", u"b", u"c", u"d"}) list.AddRow(w);
  // Ownership passes to the caller and the later rows move up, so "c" is now row 1.
  std::unique_ptr<TQMBaseListObject> taken = list.Remove(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.MainWordAsString(1), u"c");
  // The slots are now empty, c, d, empty. Pack closes up both gaps and keeps the order of the
  // rest.
  list.PutItem(0, nullptr);
  list.Add(nullptr);
  list.Pack();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.MainWordAsString(0), u"c");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear gives back the storage and the headings too, so a list has to get its headings again
  // before it can be reused.
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(list.GridHeadings().Count(), 0);
}

TEST(BaseStorageTest, InsertPutsTheEntryAtItsPlaceAndAnswersTheLastIndex) {
  struct Case {
    int32_t at;
    std::vector<std::u16string> after;
  };
  const Case cases[] = {
      {0, {u"new", u"a", u"b", u"c"}},
      {1, {u"a", u"new", u"b", u"c"}},
      {3, {u"a", u"b", u"c", u"new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    TFixtureList list(true);
    for (const char16_t* w : {u"a", u"b", u"c"}) list.AddRow(w);
    // The list's entry class builds the entry with this list as its parent and in the same string
    // width as the list.
    auto entry = list.EntriesClass()(&list, true);
    entry->SetAWordAsString(0, 1, u"new", true);
    // The plain pointer is taken before the move, because `entry` is empty afterwards.
    const TQMBaseListObject* inserted = entry.get();
    // The answer is the last index, 3, wherever the entry went. Inserting at the count itself is
    // allowed and appends.
    EXPECT_EQ(list.Insert(c.at, std::move(entry)), 3);
    std::vector<std::u16string> words;
    for (int32_t i = 0; i < list.Count(); ++i) words.push_back(list.MainWordAsString(i));
    EXPECT_EQ(words, c.after);
    EXPECT_EQ(list.IndexOf(inserted), c.at);
    EXPECT_EQ(list.Find_an_Entry(inserted), inserted);
  }
  TFixtureList list(true);
  list.AddRow(u"a");
  // With one row, 0 and 1 are valid places, so -1 and 2 are the nearest bad ones on either side.
  for (int32_t bad : {-1, 2}) {
    try {
      list.Insert(bad, nullptr);
      ADD_FAILURE() << "no exception for " << bad;
    } catch (const EDataModelError& e) {
      EXPECT_EQ(std::string(e.what()), "Inserting entry " + std::to_string(bad) + " (Count=1)");
    }
  }
  EXPECT_EQ(list.Count(), 1);
  // This entry names the list as its parent but was never inserted; the lookups go by the rows
  // held and must not find it.
  const auto stranger = list.EntriesClass()(&list, true);
  EXPECT_EQ(list.IndexOf(stranger.get()), -1);
  EXPECT_EQ(list.Find_an_Entry(stranger.get()), nullptr);
}

TEST(BaseStorageTest, EntryFlagsCombineEveryEdit) {
  TFixtureList list(true);
  for (int i = 0; i < 6; ++i) list.AddRow(u"w");
  auto details = [&](int i) -> TPrivateObj& {
    list.Entry(i).EnsurePrivateObjExists();
    return *list.Entry(i).PrivateObj();
  };
  // Row 0 gets a private object with nothing set in it, and its flags must still be 0: having the
  // object is not itself an edit.
  details(0);
  details(1).SetDeleted(true);
  details(1).SetMarcacao(1);
  details(2).SetMatched(true);
  details(2).SetMarcacao(2);
  details(3).ExtraFontList.push_back({u"Serif", 12, 0xFF, 0});
  list.Entry(4).SetCategoryColour(0x123456, TFixtureList::kSetColumn);
  // A category text without a colour must not raise the colour flag.
  list.Entry(5).SetCategoryString(u"no colour", TFixtureList::kSetColumn);
  const uint8_t expected[] = {0, ef_deleted | ef_mark1, ef_matched | ef_mark2, ef_extra_fonts, ef_category_colour, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.EntryFlags(i), expected[i]) << "row " << i;
  EXPECT_TRUE(list.IsDeleted(1));
  EXPECT_EQ(list.GetMarcacao(2), 2);
  // Row 0 does have a private object, but an empty font list is answered as null, so callers need
  // only the one test.
  EXPECT_EQ(list.GetExtraFontList(0), nullptr);
  ASSERT_NE(list.GetExtraFontList(3), nullptr);
  EXPECT_EQ(list.GetExtraFontList(3)->at(0).name, u"Serif");
}

TEST(BaseStorageTest, SelectedRowsComeFromTheRowListOrTheSelection) {
  TFixtureList list(true);
  platform::TQMLongintList rows;
  // With no row list, the selection decides: grid rows 3 to 5 become entries 2 to 4, one less for
  // the heading row.
  auto selected = list.CopyOfTheSelectedRows(rows, {0, 3, 4, 5}, 0);
  EXPECT_EQ(selected->Values(), (std::vector<int32_t>{2, 3, 4}));
  rows.AddOne(7);
  rows.AddOne(1);
  // Once the row list has entries the selection is ignored. Its grid rows 7 and 1 become 6 and 0,
  // in the order they were added.
  selected = list.CopyOfTheSelectedRows(rows, {0, 3, 4, 5}, 0);
  EXPECT_EQ(selected->Values(), (std::vector<int32_t>{6, 0}));
}

TEST(BaseStorageTest, FirstCharacterCase) {
  for (bool unicode : {true, false}) {
    TFixtureList list(unicode);
    auto word = [&](std::u16string_view w) { return MakeStoredWord(w, unicode, list.Codepage); };
    EXPECT_TRUE(list.FirstCharIsUpper(word(u"\u00c9t\u00e9")));
    EXPECT_FALSE(list.FirstCharIsUpper(word(u"\u00e9t\u00e9")));
    EXPECT_FALSE(list.FirstCharIsUpper(word(u"4x")));
    EXPECT_FALSE(list.FirstCharIsUpper(word(u"")));
    EXPECT_FALSE(list.FirstCharIsUpper(TStoredWord()));
  }
  TFixtureList list(true);
  // This letter takes two UTF-16 units, so looking at the first unit alone could not tell its
  // case.
  EXPECT_TRUE(list.FirstCharIsUpper(TStoredWord(std::u16string(u"\U00010400x"))));  // Deseret capital
}

TEST(BaseStorageTest, LanguageChangeMarksTheListModified) {
  TFixtureList list(true);
  // Setting 1033 must not count as a change; only the different language that follows marks the
  // list.
  list.SetLCID(1033);
  EXPECT_FALSE(list.Modified());
  list.SetLCID(1049);
  EXPECT_TRUE(list.Modified());
}

TEST(BaseStorageTest, ConversionToUnicodeUsesTheListsCodePage) {
  class TConvertingEntry : public testing::TFixtureEntry {
  public:
    using TFixtureEntry::TFixtureEntry;
    // The entry holds the word itself, so it has to store the converted result; the list only
    // passes its code page on.
    void ConvertToUnicode(uint32_t cp) override { word = BaseConvertedToUnicode(cp, word); }
  };
  // The list is built directly on the base class so that it creates TConvertingEntry rows: 8-bit,
  // with code page 1251.
  TQMBaseDataClass list(EntriesClassOf<TConvertingEntry>(), 0, platform::list_type::WordList, false, 1251, 1033, 0);
  const int32_t i = list.AddWordEntry(u"\u0434\u043e\u043c");
  list.ConvertToUnicode();
  EXPECT_TRUE(list.OperatingInUnicode());
  // The cast holds because the list was given TConvertingEntry as its entry class.
  auto& entry = *static_cast<TConvertingEntry*>(list.GetItem(i));
  EXPECT_TRUE(entry.WordsInUnicode());
  EXPECT_EQ(entry.word.Wide(), u"\u0434\u043e\u043c");
}

TEST(BaseStorageTest, HeadingQueriesFollowTheHeadingList) {
  TFixtureList list(true);
  EXPECT_EQ(list.Original_Column(4), TFixtureList::kSetColumn);
  EXPECT_EQ(list.AllCurrentHeadings(), (std::vector<std::u16string>{u"N", u"Word", u"First", u"Second", u"Set"}));
  grid_head_type32 h = list.GridHeadings().GetHeading(2);
  h.editable = true;
  h.sort_mark = TSortMark::Ascending;
  // `h` is a local copy, so the changes take effect only once it is written back.
  list.GridHeadings().SetHeading(2, h);
  EXPECT_TRUE(list.CanEdit(2));
  // CanEdit also remembers the column: a yes stores it, and the refusal for column 1 resets it to
  // -1. The order of these calls therefore matters.
  EXPECT_EQ(list.ColumnBeingEdited(), 2);
  EXPECT_TRUE(list.ColumnBeingEditedIsNumerical());
  EXPECT_FALSE(list.CanEdit(1));
  EXPECT_EQ(list.ColumnBeingEdited(), -1);
  EXPECT_FALSE(list.CanEdit(-3));
  EXPECT_EQ(list.GetColumnSortMark(2), 2);
  list.SetListBusy(true);
  // While the list is busy the mark is answered as 0, although the heading still holds it.
  EXPECT_EQ(list.GetColumnSortMark(2), 0);
}

}  // namespace
}  // namespace qm::datamodel
