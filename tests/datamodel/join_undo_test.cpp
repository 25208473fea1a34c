// Joining, marks, deleting, zapping, random reduction, undo and redo, as
// scripts of user actions with the rows expected after each step. A row is
// written as its word followed by "!" when deleted, "~" when joined
// elsewhere, "*" when matched and "(forms)" for the forms joined under it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rt/random.h"
#include "platform/toolhub/toolhub.h"
#include "word_list_fixture.h"

namespace qm::datamodel {
namespace {

using testing::TWordList;
using TRows = std::vector<std::u16string>;

TRows Described(const TWordList& list) {
  TRows rows;
  for (int32_t i = 0; i < list.Count(); ++i) {
    std::u16string row = list.Word(i);
    const uint8_t flags = list.EntryFlags(i);
    if (flags & ef_deleted) row += u"!";
    if (flags & ef_joined_elsewhere) row += u"~";
    if (flags & ef_matched) row += u"*";
    const TRows forms = list.JoinedWords(i);
    if (!forms.empty()) {
      row += u"(";
      for (std::size_t k = 0; k < forms.size(); ++k) row += (k ? u"," : u"") + forms[k];
      row += u")";
    }
    rows.push_back(row);
  }
  return rows;
}

platform::TQMLongintList Rows(std::initializer_list<int32_t> values) {
  platform::TQMLongintList list;
  for (int32_t v : values) list.AddOne(v);
  return list;
}

struct TStep {
  const char* what;
  std::function<bool(TWordList&)> act;
  bool result;
  TRows rows;
};

struct TScript {
  const char* name;
  std::vector<TStep> steps;
};

class Scripts : public ::testing::TestWithParam<TScript> {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }
};

TEST_P(Scripts, GiveTheExpectedRowsAfterEveryStep) {
  TWordList list;
  for (const char16_t* w : {u"apple", u"bean", u"corn", u"date"}) list.AddRow(w);
  for (const TStep& step : GetParam().steps) {
    EXPECT_EQ(step.act(list), step.result) << step.what;
    EXPECT_EQ(Described(list), step.rows) << step.what;
  }
}

bool Undo(TWordList& l) { return l.Undo(); }
bool Redo(TWordList& l) { return l.Redo(); }
bool ZapWithUndo(TWordList& l) { return l.Zap(true); }
bool ZapForGood(TWordList& l) { return l.Zap(false); }

const TRows kStart = {u"apple", u"bean", u"corn", u"date"};

INSTANTIATE_TEST_SUITE_P(
    JoinsAndUndo, Scripts,
    ::testing::Values(
        TScript{"DeleteZapUndoRedo",
                {{"delete bean", [](TWordList& l) { l.SetEntryDeletedWithUndo(1, true); return true; }, true,
                  {u"apple", u"bean!", u"corn", u"date"}},
                 {"zap", ZapWithUndo, true, {u"apple", u"corn", u"date"}},
                 {"undo zap", Undo, true, {u"apple", u"bean!", u"corn", u"date"}},
                 {"redo zap", Redo, true, {u"apple", u"corn", u"date"}},
                 {"undo zap again", Undo, true, {u"apple", u"bean!", u"corn", u"date"}},
                 {"undo delete", Undo, true, kStart},
                 {"redo delete", Redo, true, {u"apple", u"bean!", u"corn", u"date"}}}},
        TScript{"JoinZapUndo",
                {{"join corn under apple", [](TWordList& l) { return l.Join(0, 2, true); }, true,
                  {u"apple(corn)", u"bean", u"corn~", u"date"}},
                 {"zap", ZapWithUndo, true, {u"apple(corn)", u"bean", u"date"}},
                 {"undo zap", Undo, true, {u"apple(corn)", u"bean", u"corn~", u"date"}},
                 {"undo join", Undo, true, kStart},
                 {"redo join", Redo, true, {u"apple(corn)", u"bean", u"corn~", u"date"}},
                 {"redo zap", Redo, true, {u"apple(corn)", u"bean", u"date"}},
                 {"nothing left to redo", Redo, false, {u"apple(corn)", u"bean", u"date"}}}},
        TScript{"UnjoinBringsBackZappedForms",
                {{"join bean and corn under apple", [](TWordList& l) { return l.JoinARange(Rows({0, 1, 2}), false); },
                  true, {u"apple(bean,corn)", u"bean~", u"corn~", u"date"}},
                 {"zap for good", ZapForGood, true, {u"apple(bean,corn)", u"date"}},
                 {"unjoin apple", [](TWordList& l) { return l.UnJoin(0); }, true, {u"apple", u"date", u"bean", u"corn"}},
                 {"unjoin again", [](TWordList& l) { return l.UnJoin(0); }, false,
                  {u"apple", u"date", u"bean", u"corn"}}}},
        TScript{"UndoOfAJoinKeepsEarlierJoins",
                {{"bean under apple", [](TWordList& l) { return l.Join(0, 1, true); }, true,
                  {u"apple(bean)", u"bean~", u"corn", u"date"}},
                 {"corn under apple", [](TWordList& l) { return l.Join(0, 2, true); }, true,
                  {u"apple(bean,corn)", u"bean~", u"corn~", u"date"}},
                 {"undo the second join", Undo, true, {u"apple(bean)", u"bean~", u"corn", u"date"}},
                 {"undo the first join", Undo, true, kStart}}},
        TScript{"RefusedJoinsChangeNothing",
                {{"self-join", [](TWordList& l) { return l.Join(1, 1, true); }, false, kStart},
                 {"bad index", [](TWordList& l) { return l.Join(0, 9, false); }, false, kStart},
                 {"negative index", [](TWordList& l) { return l.Join(-1, 0, false); }, false, kStart},
                 {"bean under apple", [](TWordList& l) { return l.Join(0, 1, false); }, true,
                  {u"apple(bean)", u"bean~", u"corn", u"date"}},
                 {"bean again, under corn", [](TWordList& l) { return l.Join(2, 1, false); }, false,
                  {u"apple(bean)", u"bean~", u"corn", u"date"}},
                 {"date under bean, which is joined",
                  [](TWordList& l) { return l.Join(1, 3, false); }, false,
                  {u"apple(bean)", u"bean~", u"corn", u"date"}}}},
        TScript{"JoinsStayFlat",
                {{"apple under bean", [](TWordList& l) { return l.Join(1, 0, false); }, true,
                  {u"apple~", u"bean(apple)", u"corn", u"date"}},
                 {"bean under corn", [](TWordList& l) { return l.Join(2, 1, false); }, true,
                  {u"apple~", u"bean~", u"corn(bean,apple)", u"date"}}}},
        TScript{"UndoOfARestoreDeletesAgain",
                {{"delete bean and corn", [](TWordList& l) { return l.DeleteARange(Rows({1, 2}), false, true); },
                  true, {u"apple", u"bean!", u"corn!", u"date"}},
                 {"restore bean", [](TWordList& l) { return l.DeleteARange(Rows({1}), true, false); }, true,
                  {u"apple", u"bean", u"corn!", u"date"}},
                 {"undo the restore", Undo, true, {u"apple", u"bean!", u"corn!", u"date"}},
                 {"redo the restore", Redo, true, {u"apple", u"bean", u"corn!", u"date"}}}},
        TScript{"MatchUndoRedo",
                {{"match apple and corn", [](TWordList& l) { return l.MatchARange(Rows({0, 2}), true, true); }, true,
                  {u"apple*", u"bean", u"corn*", u"date"}},
                 {"undo", Undo, true, kStart},
                 {"redo", Redo, true, {u"apple*", u"bean", u"corn*", u"date"}},
                 {"unmark all", [](TWordList& l) { l.UnmarkAll(); return true; }, true, kStart},
                 {"an empty list matches nothing",
                  [](TWordList& l) { return l.MatchARange(platform::TQMLongintList(), true, true); }, false, kStart}}},
        TScript{"SortUndoRedo",
                {{"sort descending",
                  [](TWordList& l) {
                    l.SetASortAscends(0, false);
                    l.DoASort(1, 0, l.Count() - 1, true);
                    return true;
                  },
                  true, {u"date", u"corn", u"bean", u"apple"}},
                 {"undo", Undo, true, kStart},
                 {"redo", Redo, true, {u"date", u"corn", u"bean", u"apple"}}}},
        TScript{"NothingToZap", {{"zap", ZapWithUndo, false, kStart}, {"undo", Undo, false, kStart}}}),
    [](const ::testing::TestParamInfo<TScript>& info) { return std::string(info.param.name); });

class JoinUndoTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    for (const char16_t* w : {u"apple", u"bean", u"corn", u"date"}) list.AddRow(w, 2);
  }
  TWordList list;
};

TEST_F(JoinUndoTest, TheMarksCounterCountsMarkedRows) {
  struct TCase {
    int32_t row;
    uint8_t mark;
    int32_t count;
  } steps[] = {{0, 1, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {1, 2, 2}, {0, 0, 1}, {0, 0, 1}, {9, 1, 1}};
  for (const TCase& s : steps) {
    list.SetMarcacao(s.row, s.mark);
    EXPECT_EQ(list.MarcacoesExistentes, s.count) << "row " << s.row << " mark " << int(s.mark);
  }
  list.ClearMarcacao();
  EXPECT_EQ(list.MarcacoesExistentes, 0);
  EXPECT_EQ(list.GetMarcacao(1), 0);
}

TEST_F(JoinUndoTest, MarkedRowsListMarkOneFirst) {
  for (auto [row, mark] : {std::pair{0, 2}, {1, 1}, {2, 1}, {3, 2}}) list.SetMarcacao(row, mark);
  EXPECT_EQ(list.QMLongintListOfMarkedRows().Values(), (std::vector<int32_t>{2, 1, 0, 3}));
}

TEST_F(JoinUndoTest, ANewActionEmptiesTheRedoStack) {
  list.SetEntryDeletedWithUndo(0, true);
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(list.CanReDo());
  list.SetEntryDeletedWithUndo(2, true);
  EXPECT_FALSE(list.CanReDo());
  EXPECT_FALSE(list.Redo());
  EXPECT_FALSE(list.IsDeleted(0));
}

TEST_F(JoinUndoTest, TheLastActionsAreNamed) {
  EXPECT_EQ(list.LastUndoAction(), u"");
  list.SetEntryDeletedWithUndo(0, true);
  ASSERT_TRUE(list.Zap(true));
  EXPECT_EQ(list.LastUndoAction(), u"Undo zap");
  list.Undo();
  EXPECT_EQ(list.LastUndoAction(), u"Undo delete");
  EXPECT_EQ(list.LastRedoAction(), u"Redo zap");
}

TEST_F(JoinUndoTest, ZapsCountOverTheListsLife) {
  list.SetEntryDeleted(0, true);
  list.SetEntryDeleted(1, true);
  ASSERT_TRUE(list.Zap(true));
  EXPECT_EQ(list.StoredListInfo.data.lifetimezaps, 2);
  list.Undo();
  EXPECT_EQ(list.StoredListInfo.data.lifetimezaps, 0);
  list.Redo();
  EXPECT_EQ(list.StoredListInfo.data.lifetimezaps, 2);
  EXPECT_TRUE(list.Modified());
}

// Freed for good: a deleted head takes the forms kept for it along (the
// sanitizers see any leak or double free).
TEST_F(JoinUndoTest, ZappingADeletedHeadFreesItsForms) {
  ASSERT_TRUE(list.Join(1, 2, false));
  ASSERT_TRUE(list.Zap(false));
  EXPECT_EQ(list.JoinedOnlyCount(), 1);
  list.SetEntryDeleted(1, true);
  ASSERT_TRUE(list.Zap(false));
  EXPECT_EQ(list.JoinedOnlyCount(), 0);
  EXPECT_EQ(Described(list), (TRows{u"apple", u"date"}));
}

TEST_F(JoinUndoTest, FormsShownAgainAreFoundInTheUnsortedRows) {
  list.DoAlphabeticalAscendingSort();
  ASSERT_TRUE(list.SortSettings.sort_is_alph_ascending);
  ASSERT_TRUE(list.Join(3, 0, false));
  ASSERT_TRUE(list.Zap(false));
  ASSERT_TRUE(list.UnJoin(2));
  EXPECT_EQ(Described(list), (TRows{u"bean", u"corn", u"date", u"apple"}));
  EXPECT_EQ(list.Find_WordStr(u"apple", false), 3);
}

TEST_F(JoinUndoTest, JoinedDataAndFrequency) {
  list.Entry(1).freq = 3;
  list.Entry(2).freq = 4;
  ASSERT_TRUE(list.JoinARange(Rows({0, 1, 2}), false));
  EXPECT_EQ(list.JoinedFrequency(0), 7);
  EXPECT_EQ(list.JoinedFrequency(3), 0);
  const std::vector<TWord_entry_String_rec> data = list.JoinedWordData(0);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0].wd, u"bean");
  EXPECT_EQ(data[0].freq, 3);
  EXPECT_EQ(data[1].wd, u"corn");
  EXPECT_TRUE(list.JoinedWordData(3).empty());
}

TEST_F(JoinUndoTest, UnjoinAllFreesEveryForm) {
  ASSERT_TRUE(list.JoinARange(Rows({0, 1}), false));
  ASSERT_TRUE(list.Join(3, 2, false));
  ASSERT_TRUE(list.Zap(false));
  list.UnJoinAll();
  EXPECT_EQ(Described(list), (TRows{u"apple", u"date", u"bean", u"corn"}));
  EXPECT_EQ(list.JoinedOnlyCount(), 0);
}

TEST_F(JoinUndoTest, RandomReductionKeepsOrderAndSparesJoins) {
  for (const char16_t* w : {u"elm", u"fig", u"gum", u"hop", u"ivy", u"jam"}) list.AddRow(w);
  ASSERT_TRUE(list.Join(0, 1, false));
  platform::SetRandomSeed(42);
  list.RandomReduceTo(5);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Word(0), u"apple");
  EXPECT_EQ(list.Word(1), u"bean");
  for (int32_t i = 1; i < list.Count(); ++i) EXPECT_LT(list.Word(i - 1), list.Word(i)) << "order kept";
  // Only the two joined rows may not go: the reduction stops there.
  list.RandomReduceTo(1);
  EXPECT_EQ(Described(list), (TRows{u"apple(bean)", u"bean~"}));
  EXPECT_FALSE(list.ListBusy());
}

}  // namespace
}  // namespace qm::datamodel
