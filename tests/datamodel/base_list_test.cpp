// The base result list with fixture lemma, match and stop lists: joining
// forms under heads, the match actions for every kind of match word, by
// list and by template, stop lists, merging and duplicate removal.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "test_support.h"
#include "word_list_fixture.h"

namespace qm::datamodel {
namespace {

using testing::Described;
using testing::TRows;
using testing::TWordList;

// Settings are kept in memory, and the word lists are loaded for the current tool rather than into
// a list object. They would outlive a test if TearDown did not clear them.
class BaseListTest : public ::testing::Test {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }
  // The loaded lists and SearchWordSetMaker are global, so leaving them set would change what
  // later tests match.
  void TearDown() override {
    for (int32_t kind : {platform::kLemmaList, platform::kMatchList, platform::kStopList})
      platform::ClearOne(platform::current_tool_var, kind);
    SearchWordSetMaker = nullptr;
  }

  // The file is named after the kind, so a second load of the same kind within a test replaces the
  // first file.
  void LoadList(int32_t kind, const std::string& text) {
    const std::string path = (folder.folder / ("list" + std::to_string(kind) + ".txt")).string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // loaded.
    std::ofstream(path) << text;
    ASSERT_GT(platform::LoadedOne(platform::current_tool_var, path, kind, 1033), 0);
  }
  // Frequencies run 1, 2, 3 and so on in word order, which lets tests work out token counts by
  // hand.
  static void Fill(TWordList& list, std::initializer_list<const char16_t*> words) {
    int32_t freq = 1;
    for (const char16_t* w : words) list.AddRow(w, freq++);
  }
  static int32_t Tool() { return static_cast<int32_t>(platform::current_tool_var); }

  testing::TUserFolderScope folder;
};

TEST_F(BaseListTest, LemmasJoinFormsUnderHeadsAndAddMissingHeadsOnce) {
  TWordList list;
  Fill(list, {u"went", u"is", u"go", u"cats", u"be", u"am", u"goes", u"kittens"});
  // "are" is not in the list and is passed over. "cat" is missing but two of its forms are there,
  // so it is added, and once only. "run" has no form in the list and gets no row.
  LoadList(platform::kLemmaList,
           "be -> am, is, are\n"
           "go -> goes, went\n"
           "cat -> cats, kittens\n"
           "run -> running\n");
  list.CheckLemmas(false);
  EXPECT_EQ(list.lemma_entries_added, 1);
  // Eight rows plus the new head make nine, now in alphabetical order. A form keeps its own row,
  // marked "~", and also appears in brackets after its head.
  EXPECT_EQ(Described(list), (TRows{u"am~", u"be(am,is)", u"cat(cats,kittens)", u"cats~", u"go(goes,went)",
                                    u"goes~", u"is~", u"kittens~", u"went~"}));
  EXPECT_TRUE(list.SortSettings.sort_is_alph_ascending);
}

// Actions in these cases: 0 marks the matches, 1 deletes them, 2 deletes everything else, 3
// removes the mark and 4 does nothing. In `rows`, "*" stands for a matched row and "!" for a
// deleted one.
struct TMatchCase {
  const char* name;
  int32_t action;
  const char* match_word;
  int32_t hits;
  TRows rows;
};

// The expected rows below repeat these words in this order, so a change here has to be carried
// into every case.
const TRows kMatchWords = {u"abc", u"cabal", u"r2d2", u"Singing", u"tree", u"undo", u"unit", u"walking"};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MatchActions : public BaseListTest, public ::testing::WithParamInterface<TMatchCase> {};

TEST_P(MatchActions, HitTheRowsTheMatchWordDescribes) {
  const TMatchCase& c = GetParam();
  TWordList list;
  for (const std::u16string& w : kMatchWords) list.AddRow(w);
  // Removing marks can only be seen if there are marks, so every row starts out matched.
  if (c.action == 3)
    for (int32_t i = 0; i < list.Count(); ++i) list.SetMatched(i, true);
  LoadList(platform::kMatchList, std::string(c.match_word) + "\n");
  // CheckMatches takes no arguments: action and basis are read from the tool's settings and must
  // be in place before the call. Basis 0 matches against the loaded list.
  platform::SetMatchActionWanted(Tool(), c.action);
  platform::SetMatchBasis(Tool(), 0);
  EXPECT_EQ(list.CheckMatches(), c.hits);
  EXPECT_EQ(Described(list), c.rows);
}

// Patterns with an asterisk respect case, so "*ING" finds nothing, while the whole word "TREE"
// finds "tree". The hit count is of matching rows and not of rows changed: action 2 with "*ing"
// answers 2 although it deletes six. When nothing matches, action 2 deletes all eight.
INSTANTIATE_TEST_SUITE_P(
    BaseList, MatchActions,
    ::testing::Values(
        TMatchCase{"EndingMarked", 0, "*ing", 2,
                   {u"abc", u"cabal", u"r2d2", u"Singing*", u"tree", u"undo", u"unit", u"walking*"}},
        TMatchCase{"EndingIsCaseSensitive", 0, "*ING", 0, kMatchWords},
        TMatchCase{"BeginningMarked", 0, "un*", 2,
                   {u"abc", u"cabal", u"r2d2", u"Singing", u"tree", u"undo*", u"unit*", u"walking"}},
        TMatchCase{"InsideMarked", 0, "*ab*", 2,
                   {u"abc*", u"cabal*", u"r2d2", u"Singing", u"tree", u"undo", u"unit", u"walking"}},
        TMatchCase{"DigitMarked", 0, "#", 1,
                   {u"abc", u"cabal", u"r2d2*", u"Singing", u"tree", u"undo", u"unit", u"walking"}},
        TMatchCase{"WholeWordIgnoresCase", 0, "TREE", 1,
                   {u"abc", u"cabal", u"r2d2", u"Singing", u"tree*", u"undo", u"unit", u"walking"}},
        TMatchCase{"MatchesDeleted", 1, "un*", 2,
                   {u"abc", u"cabal", u"r2d2", u"Singing", u"tree", u"undo!", u"unit!", u"walking"}},
        TMatchCase{"OnlyMatchesKept", 2, "*ing", 2,
                   {u"abc!", u"cabal!", u"r2d2!", u"Singing", u"tree!", u"undo!", u"unit!", u"walking"}},
        TMatchCase{"NoMatchKeepsNothing", 2, "zzz", 0,
                   {u"abc!", u"cabal!", u"r2d2!", u"Singing!", u"tree!", u"undo!", u"unit!", u"walking!"}},
        TMatchCase{"MarkingRemoved", 3, "*ab*", 2,
                   {u"abc", u"cabal", u"r2d2*", u"Singing*", u"tree*", u"undo*", u"unit*", u"walking*"}},
        TMatchCase{"NoAction", 4, "tree", 0, kMatchWords}),
    [](const ::testing::TestParamInfo<TMatchCase>& info) { return std::string(info.param.name); });

TEST_F(BaseListTest, KeepingOnlyMatchesIsUndoneInOneStep) {
  TWordList list;
  for (const std::u16string& w : kMatchWords) list.AddRow(w);
  LoadList(platform::kMatchList, "zzz\n");
  platform::SetMatchActionWanted(Tool(), 2);
  platform::SetMatchBasis(Tool(), 0);
  list.CheckMatches();
  // No row matches "zzz", so all eight were deleted. One Undo has to bring them all back and leave
  // nothing further to undo.
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Described(list), kMatchWords);
  EXPECT_FALSE(list.CanUnDo());
}

// A template set that finds its text anywhere in a row.
class TSubstringSet : public TSearchWordSet {
public:
  explicit TSubstringSet(std::u16string text) : fText(std::move(text)) {}
  // The whole row buffer is searched, so a blank in the search text also has to be found there:
  // "ing " needs a blank after the letters.
  bool FoundIn(const std::u16string& buffer) const override { return buffer.find(fText) != std::u16string::npos; }

private:
  std::u16string fText;
};

TEST_F(BaseListTest, MatchingByTemplateFindsMatchesAmongDeletedRows) {
  // The maker stands in for the real template parser and ignores its second argument. It must be
  // set before CheckMatches runs with basis 1.
  SearchWordSetMaker = [](const std::u16string& text, uint32_t) { return std::make_unique<TSubstringSet>(text); };
  platform::SetMatchFiftyWidechar(Tool(), u"ing ");
  platform::SetMatchBasis(Tool(), 1);
  struct TCase {
    int32_t action;
    TRows rows;
  } cases[] = {{0, {u"abc", u"cabal", u"r2d2", u"Singing*", u"tree", u"undo", u"unit", u"walking*"}},
               {1, {u"abc", u"cabal", u"r2d2", u"Singing!", u"tree", u"undo", u"unit", u"walking!"}},
               {2, {u"abc!", u"cabal!", u"r2d2!", u"Singing", u"tree!", u"undo!", u"unit!", u"walking"}}};
  for (const TCase& c : cases) {
    // Each action gets a new list, so marks and deletions from one do not reach the next.
    TWordList list;
    for (const std::u16string& w : kMatchWords) list.AddRow(w);
    platform::SetMatchActionWanted(Tool(), c.action);
    EXPECT_EQ(list.CheckMatches(), 2) << "action " << c.action;
    EXPECT_EQ(Described(list), c.rows) << "action " << c.action;
  }
}

TEST_F(BaseListTest, StopListWordsAreCountedAndZapped) {
  TWordList list;
  Fill(list, {u"the", u"cat", u"of", u"sat"});  // frequencies 1, 2, 3, 4
  // "zzz" is not in the list and "the" is listed twice. The repeat must not count again: two
  // types, and 1 + 3 = 4 tokens.
  LoadList(platform::kStopList, "the\nof\nzzz\nthe\n");
  list.CheckStops();
  EXPECT_EQ(list.stoplist_types, 2);
  EXPECT_EQ(list.stoplist_tokens, 4);
  EXPECT_EQ(Described(list), (TRows{u"cat", u"sat"}));
  ASSERT_TRUE(list.Undo());
  // Undoing the zap brings the rows back but does not lift their deletion, hence the "!".
  EXPECT_EQ(Described(list), (TRows{u"cat", u"of!", u"sat", u"the!"}));
}

TEST_F(BaseListTest, MergingAUnicodeListIntoAnEightBitListConvertsIt) {
  TWordList list(false);
  Fill(list, {u"caf\u00e9", u"tea"});
  TWordList another(true);
  Fill(another, {u"juice", u"milk", u"shakes"});
  // "shakes" is joined under "milk", and the Zap then takes away its row. It lives on only as a
  // joined form, which is the entry JoinedOnlyCount sees and the merge has to carry over.
  ASSERT_TRUE(another.Join(1, 2, false));
  ASSERT_TRUE(another.Zap(false));
  list.DoAlphabeticalAscendingSort();
  another.DoAlphabeticalAscendingSort();
  ASSERT_TRUE(list.MergeWith(another));
  EXPECT_TRUE(list.OperatingInUnicode());
  EXPECT_EQ(another.Count(), 0);
  EXPECT_EQ(another.JoinedOnlyCount(), 0);
  EXPECT_EQ(list.JoinedOnlyCount(), 1);
  // The other list's rows are appended and not sorted in, so "juice" follows "tea". The result is
  // no longer alphabetical, and a find that still halved could miss rows.
  EXPECT_EQ(Described(list), (TRows{u"caf\u00e9", u"tea", u"juice", u"milk(shakes)"}));
  // The entries have moved to another owner, so their parent must point to the new list.
  EXPECT_EQ(list.Entry(3).Parent(), &list);
  EXPECT_EQ(list.Find_WordStr(u"juice", false), 2) << "appended rows are found";
  // The merged list saves and reads back whole, kept forms included.
  platform::TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  // Writing left the position at the end of the stream, so it is set back to the start before
  // reading.
  ASSERT_TRUE(s.Seek(0));
  TWordList read;
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(Described(read), Described(list));
}

TEST_F(BaseListTest, MergingAnEightBitListIntoAUnicodeListConvertsTheOther) {
  TWordList list(true);
  Fill(list, {u"tea"});
  TWordList another(false);
  Fill(another, {u"caf\u00e9"});
  ASSERT_TRUE(list.MergeWith(another));
  // Here the incoming entries are the ones converted. The order is again that of appending, with
  // "tea" before the new word.
  EXPECT_EQ(Described(list), (TRows{u"tea", u"caf\u00e9"})) << "both were sorted alike";
}

TEST_F(BaseListTest, DuplicatesAreDeletedOnceAndUndoneTogether) {
  struct TCase {
    TRows words;
    std::vector<int32_t> deleted_before;
    int32_t found;
    TRows rows;
  } cases[] = {
      {{u"x", u"x", u"x"}, {}, 2, {u"x", u"x!", u"x!"}},
      {{u"x", u"x", u"x"}, {1}, 1, {u"x", u"x!", u"x!"}},
      {{u"a", u"b", u"a", u"b", u"c"}, {}, 2, {u"a", u"b", u"a!", u"b!", u"c"}},
      {{u"a", u"b"}, {}, 0, {u"a", u"b"}},
  };
  for (const TCase& c : cases) {
    TWordList list;
    for (const std::u16string& w : c.words) list.AddRow(w);
    for (int32_t row : c.deleted_before) list.SetEntryDeleted(row, true);
    std::vector<int32_t> overall;
    const int32_t found =
        list.RemoveDuplicates([&](int32_t percent, bool Overall) { if (Overall) overall.push_back(percent); });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(Described(list), c.rows);
    EXPECT_FALSE(list.ListBusy());
    // With no duplicates there is no deletion to undo, so this part is left out.
    if (found > 0) {
      ASSERT_TRUE(list.Undo());
      // Undo must lift only what the removal did; a row deleted beforehand stays deleted.
      for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.IsDeleted(i), std::count(c.deleted_before.begin(), c.deleted_before.end(), i) > 0);
    }
  }
}

TEST_F(BaseListTest, TheStopLevelEndsDuplicateRemoval) {
  TWordList list;
  for (int i = 0; i < 4; ++i) list.AddRow(u"x");
  // Without the stop level, four equal rows would give three deletions. The level is global and is
  // set back right after the call so that later tests run normally. Even a stopped run must
  // release the busy state.
  platform::panic_mode = 2;
  EXPECT_EQ(list.RemoveDuplicates(nullptr), 0);
  platform::panic_mode = 0;
  EXPECT_FALSE(list.ListBusy());
}

TEST_F(BaseListTest, BreakdownSearchesOnlyRowsOfTheChosenValue) {
  TWordList list;
  Fill(list, {u"alpha", u"beta", u"gamma"});  // frequencies 1, 2, 3
  // All three words end in "a", so the text alone selects every row and only the breakdown value
  // or the deletion can narrow the result.
  TSubstringSet set(u"a ");
  // Column 2 is the frequency, shown as a number.
  const platform::TQMLongintList rows = list.ItemsWhichMatchBreakdown(set, 1, 2, list.GetAWordAsString(1, 2));
  EXPECT_EQ(rows.Values(), (std::vector<int32_t>{1}));
  list.SetEntryDeleted(0, true);
  // Row 0 is now deleted: false as the last argument leaves it out and true brings it in.
  EXPECT_EQ(list.ItemsWhichMatch(set, 1, false).Values(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(list.ItemsWhichMatch(set, 1, true).Values(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(BaseListTest, NewSetColumnsAreNumberedAfterTheOnesThereAndLeaveTheListBusy) {
  enum TAdded { computed, set_column };
  struct TCase {
    // The number is one more than the set columns already there, and computed columns do not
    // count. A word list starts with one of its own, so two added ones give 1 + 2 + 1 = 4; a
    // collocates list starts with none and gives 2 + 1 = 3.
    platform::list_type type;
    std::vector<TAdded> added;
    int32_t number;
  } cases[] = {
      {platform::list_type::WordList, {}, 2},  // after its own Set column
      {platform::list_type::Collocates, {}, 1},
      {platform::list_type::WordList, {computed, set_column, set_column}, 4},
      {platform::list_type::Collocates, {set_column, computed, set_column}, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.number);
    TWordList list(true, c.type);
    for (TAdded a : c.added) {
      grid_head_type32 h;
      // Both kinds are extra columns; only is_set_column tells them apart.
      h.is_extra = true;
      h.is_set_column = a == set_column;
      list.GridHeadings().AddOne(h);
    }
    ASSERT_FALSE(list.ListBusy());
    EXPECT_EQ(list.NewSetColumnAddedNum(), c.number);
    // The busy state is left on deliberately, so whoever calls this has to switch it off once the
    // column is made.
    EXPECT_TRUE(list.ListBusy()) << "the caller makes the column while the list is busy";
  }
}

}  // namespace
}  // namespace qm::datamodel
