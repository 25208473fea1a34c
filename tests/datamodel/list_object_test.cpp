// List rows: private data made on demand, category annotations, flat joins,
// stored words of both widths.
#include "datamodel/list_object.h"

#include <gtest/gtest.h>

#include "fixture_list.h"

namespace qm::datamodel {
namespace {

using testing::TFixtureEntry;
using testing::TFixtureList;

// Checks the words, entries and display chunks that list rows are made of. A stored word holds
// either 8-bit or 16-bit text, or nothing at all, which differs from an empty text. Entries get
// their private data, which holds categories and joins, only when there is something to put in it.
TEST(StoredWordTest, LengthCountsCharactersOfItsOwnWidth) {
  EXPECT_EQ(TStoredWord(std::u16string(u"word")).Length(), 4);
  EXPECT_EQ(TStoredWord(std::string("word")).Length(), 4);
  // The character outside the 16-bit range takes two units, so with the letter the length is 3.
  EXPECT_EQ(TStoredWord(std::u16string(u"a\U0001D11E")).Length(), 3);
  EXPECT_EQ(TStoredWord().Length(), 0);
  EXPECT_TRUE(TStoredWord().IsNull());
  EXPECT_FALSE(TStoredWord(std::u16string()).IsNull());
}

TEST(StoredWordTest, EightBitWordsUseTheirCodePage) {
  // The three Cyrillic letters become one byte each in code page 1251, and the same page is needed
  // to read them back.
  const TStoredWord cyrillic = MakeStoredWord(u"\u0434\u043e\u043c", false, 1251);
  EXPECT_EQ(cyrillic.Ansi(), "\xe4\xee\xec");
  EXPECT_EQ(cyrillic.ToWide(1251), u"\u0434\u043e\u043c");
}

class ListObjectTest : public ::testing::Test {
protected:
  TFixtureList list{true};
  // The reference is used after more rows have been added, so adding a row must not move existing
  // entries.
  TFixtureEntry& Row(const std::u16string& w) { return list.Entry(list.AddRow(w)); }
};

TEST_F(ListObjectTest, FreshEntryHasNoPrivateDataAndZeroCategories) {
  TFixtureEntry& e = Row(u"cat");
  EXPECT_FALSE(e.PrivateObjExists());
  EXPECT_EQ(e.GetCategory(4), TStringColumnAndColourRec{});
  EXPECT_EQ(list.EntryFlags(0), 0);
}

TEST_F(ListObjectTest, CategoryAnnotationsKeepOnePerColumn) {
  TFixtureEntry& e = Row(u"cat");
  e.SetCategoryString(u"", 4);
  EXPECT_FALSE(e.PrivateObjExists()) << "an empty category makes no private data";

  e.SetCategoryColour(0x00FF00, 4);
  e.SetCategoryColour(0x0000FF, 4);
  EXPECT_EQ(e.GetCategory(4).background_colour, 0x00FF00) << "an existing annotation keeps its colour";
  e.SetCategoryString(u"animal", 4);
  // An empty text does not erase the one already there; the check below still finds animal.
  e.SetCategoryString(u"", 4);
  EXPECT_EQ(e.GetCategory(4), (TStringColumnAndColourRec{4, 0x00FF00, u"animal"}));

  // Unlike the setters for colour and text, this replaces the whole annotation of the column.
  e.SetCategory({4, 0x111111, u"pet"});
  e.SetCategory({5, 0x222222, u"x"});
  EXPECT_EQ(e.PrivateObj()->annotations.Count(), 2);
  EXPECT_EQ(e.GetCategory(4), (TStringColumnAndColourRec{4, 0x111111, u"pet"}));
}

TEST_F(ListObjectTest, JoinsStayFlat) {
  TFixtureEntry& a = Row(u"go");
  TFixtureEntry& b = Row(u"goes");
  TFixtureEntry& c = Row(u"went");
  TFixtureEntry& head = Row(u"GO");
  // Goes takes go, went then takes goes with go, and the head takes all three, which gives the
  // order c, b, a. The lists of the heads in between are emptied.
  b.JoinFrom(a);
  c.JoinFrom(b);
  head.JoinFrom(c);
  ASSERT_TRUE(head.PrivateObjExists());
  EXPECT_EQ(head.PrivateObj()->joinlist, (TJoinlist{&c, &b, &a}));
  for (TFixtureEntry* joined : {&a, &b, &c}) {
    EXPECT_TRUE(joined->PrivateObj()->JoinedElsewhere());
    EXPECT_TRUE(joined->PrivateObj()->joinlist.empty());
  }
  EXPECT_EQ(list.EntryFlags(3), ef_has_joined);
  EXPECT_EQ(list.EntryFlags(0), ef_joined_elsewhere);
  EXPECT_EQ(list.JoinedCount(3), 3);
}

TEST_F(ListObjectTest, ConversionToUnicodeGivesANewWord) {
  // An empty word stays an empty word and does not become null.
  EXPECT_EQ(TQMBaseListObject::BaseConvertedToUnicode(1251, TStoredWord(std::string())), TStoredWord(std::u16string()));
  EXPECT_EQ(TQMBaseListObject::BaseConvertedToUnicode(1251, TStoredWord(std::string("\xe4\xee\xec"))).Wide(),
            u"\u0434\u043e\u043c");
  EXPECT_EQ(TQMBaseListObject::DataPointerToString(TStoredWord(), 1252), u"");
}

TEST_F(ListObjectTest, BaseCellTextIsTheParentsNumberWithItsDecimals) {
  TFixtureEntry& e = Row(u"cat");
  e.first = 12.345f;
  // The float nearest to 12.345 lies slightly above it, so two decimals round up to 12.35.
  EXPECT_EQ(e.GetAWordAsString(0, 2, true), u"12.35");
  // With this text the list shows one decimal.
  list.decimal_places_string = u"0";
  EXPECT_EQ(e.GetAWordAsString(0, 2, true), u"12.3");
}

TEST(WordsAndTagsTest, ChunksAreKeptInOrderWithTheirKind) {
  TWordsAndTagsDisplayer d;
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  d.AddAChunk(u"<b>", true);
  d.AddAChunk(u"word", false);
  ASSERT_EQ(d.Count(), 2);
  // Extras and WordChunks run in parallel: the same index means the same chunk.
  EXPECT_TRUE(d.Extras()[0].IsATag);
  EXPECT_FALSE(d.Extras()[1].IsATag);
  EXPECT_EQ(d.Extras()[1].ExtraFont, 0);
  EXPECT_EQ(d.WordChunks()[1], u"word");
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.Extras().empty());
}

}  // namespace
}  // namespace qm::datamodel
