// Joining, marks, deleting, zapping, random reduction, undo and redo, as
// scripts of user actions with the rows expected after each step (as
// Described writes them), and joins undone and redone back to the states
// seen before.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/rt/random.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "word_list_fixture.h"

namespace qm::datamodel {
namespace {

using testing::Described;
using testing::TRows;
using testing::TWordList;

// Plays user actions on a small word list and compares the list after each one with what is
// expected. Scripts are tables of steps run on one list, so a step starts from what the step
// before it left. One kind of script expects the rows written as text; the other expects a state
// of the whole list, named by the order in which it was first seen, which shows whether undo and
// redo restore everything. Single tests cover counters, names of actions, frequencies and freeing.
// Row numbers mean positions at the moment of the call, so a zap or a sort changes what they point
// to.
platform::TQMLongintList Rows(std::initializer_list<int32_t> values) {
  platform::TQMLongintList list;
  for (int32_t v : values) list.AddOne(v);
  return list;
}

// A script of user actions on a list, each with the result it returns and
// what is expected of the list after it.
template <class TExpected>
struct TStepOf {
  // Says in a failure message which step went wrong.
  const char* what;
  // Gets the list as the earlier steps left it, not a fresh one.
  std::function<bool(TWordList&)> act;
  // What act must return; false stands for an action that is refused or has nothing to do.
  bool result;
  // Checked after refused actions too, so that a refusal which still changes the list is noticed.
  TExpected expected;
};

template <class TExpected>
struct TScriptOf {
  // Becomes part of the test's name, so it must be unique in its suite and consist of letters and
  // digits.
  const char* name;
  std::vector<TStepOf<TExpected>> steps;
};

// The type of the expectation is the parameter, so scripts on rows and scripts on states share the
// steps and this set-up but remain separate suites.
template <class TExpected>
class ScriptsOf : public ::testing::TestWithParam<TScriptOf<TExpected>> {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }
};

// Steps that expect the rows as Described writes them.
using TStep = TStepOf<TRows>;
using TScript = TScriptOf<TRows>;
using Scripts = ScriptsOf<TRows>;

// The four words must match kStart, which the scripts use for the untouched list. A failed step
// does not end the script, so one fault can show up in several later steps as well.
TEST_P(Scripts, GiveTheExpectedRowsAfterEveryStep) {
  TWordList list;
  for (const char16_t* w : {u"apple", u"bean", u"corn", u"date"}) list.AddRow(w);
  for (const TStep& step : GetParam().steps) {
    EXPECT_EQ(step.act(list), step.result) << step.what;
    EXPECT_EQ(Described(list), step.expected) << step.what;
  }
}

bool Undo(TWordList& l) { return l.Undo(); }
bool Redo(TWordList& l) { return l.Redo(); }
// The flag decides whether the zap is recorded: with true it can be undone, with false the zapped
// entries are gone for good.
bool ZapWithUndo(TWordList& l) { return l.Zap(true); }
bool ZapForGood(TWordList& l) { return l.Zap(false); }

// In the expected rows, ! follows a deleted word, ~ one joined under another and * a marked one; a
// head has its forms in brackets.
const TRows kStart = {u"apple", u"bean", u"corn", u"date"};

// In JoinARange the first row given is the head. Joins stay one level deep: with apple under bean,
// Join(2, 1) gives corn(bean,apple) and not a chain. A row that is already joined can neither be
// joined to a second head nor take forms itself, so Join(2, 1) and Join(1, 3) are refused once
// bean is under apple. Forms whose rows were zapped come back at the end when unjoined:
// apple(bean,corn), date turns into apple, date, bean, corn.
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
                    // DoASort is not given a direction, so it has to be set beforehand. The sort
                    // covers rows 0 to Count() - 1, both included.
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
    // Each word has frequency 2, so a joined frequency tells how many forms were added up: 4 means
    // two forms.
    for (const char16_t* w : {u"apple", u"bean", u"corn", u"date"}) list.AddRow(w, 2);
  }
  TWordList list;
};

// The counter is of rows, not of calls: marking row 0 again or changing its mark from 1 to 2
// leaves it at 1, and only the mark on row 1 makes it 2. Clearing a row that has no mark must not
// lower it, and row 9, which does not exist, changes nothing.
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
  // Rows with mark 1 come first, the highest row leading (2, 1); the rows with mark 2 follow in
  // rising order (0, 3).
  EXPECT_EQ(list.QMLongintListOfMarkedRows().Values(), (std::vector<int32_t>{2, 1, 0, 3}));
}

TEST_F(JoinUndoTest, ANewActionEmptiesTheRedoStack) {
  list.SetEntryDeletedWithUndo(0, true);
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(list.CanReDo());
  // The undone deletion of row 0 could be redone until now; a new recorded action drops it.
  list.SetEntryDeletedWithUndo(2, true);
  EXPECT_FALSE(list.CanReDo());
  EXPECT_FALSE(list.Redo());
  // The refused redo must not have deleted row 0 after all.
  EXPECT_FALSE(list.IsDeleted(0));
}

TEST_F(JoinUndoTest, TheLastActionsAreNamed) {
  EXPECT_EQ(list.LastUndoAction(), u"");
  list.SetEntryDeletedWithUndo(0, true);
  ASSERT_TRUE(list.Zap(true));
  EXPECT_EQ(list.LastUndoAction(), u"Undo zap");
  // Moves the zap from the undo side to the redo side, which leaves the deletion as the next
  // action to undo.
  list.Undo();
  EXPECT_EQ(list.LastUndoAction(), u"Undo delete");
  EXPECT_EQ(list.LastRedoAction(), u"Redo zap");
}

TEST_F(JoinUndoTest, ZapsCountOverTheListsLife) {
  list.SetEntryDeleted(0, true);
  list.SetEntryDeleted(1, true);
  ASSERT_TRUE(list.Zap(true));
  // Counts zapped rows, not zaps: one zap of two rows gives 2, and its undo takes the same 2 off
  // again.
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
  // The row of corn is gone, but bean still holds the entry as its form, so it is counted as kept
  // for a head only.
  EXPECT_EQ(list.JoinedOnlyCount(), 1);
  // Row 1 is still bean, because the row zapped before stood after it.
  list.SetEntryDeleted(1, true);
  ASSERT_TRUE(list.Zap(false));
  EXPECT_EQ(list.JoinedOnlyCount(), 0);
  EXPECT_EQ(Described(list), (TRows{u"apple", u"date"}));
}

TEST_F(JoinUndoTest, FormsShownAgainAreFoundInTheUnsortedRows) {
  list.DoAlphabeticalAscendingSort();
  ASSERT_TRUE(list.SortSettings.sort_is_alph_ascending);
  // Puts apple, the first row, under date, the last. The zap then removes the row of apple and
  // date moves up from row 3 to row 2.
  ASSERT_TRUE(list.Join(3, 0, false));
  ASSERT_TRUE(list.Zap(false));
  // Apple returns at the end, after date, so the rows are no longer in alphabetical order although
  // they were sorted before.
  ASSERT_TRUE(list.UnJoin(2));
  EXPECT_EQ(Described(list), (TRows{u"bean", u"corn", u"date", u"apple"}));
  // A search that still relied on the alphabetical order could miss apple in the last row.
  EXPECT_EQ(list.Find_WordStr(u"apple", false), 3);
}

TEST_F(JoinUndoTest, JoinedDataAndFrequency) {
  list.Entry(1).freq = 3;
  list.Entry(2).freq = 4;
  ASSERT_TRUE(list.JoinARange(Rows({0, 1, 2}), false));
  // Adds up the forms only: 3 + 4, without the 2 of the head itself.
  EXPECT_EQ(list.JoinedFrequency(0), 7);
  EXPECT_EQ(list.JoinedFrequency(3), 0);
  const std::vector<TWord_entry_String_rec> data = list.JoinedWordData(0);
  // Stops the test here if the size is wrong, since the lines below index both elements.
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
  // The zapped forms return behind the rows that stayed, in the order of their heads: bean from
  // apple, then corn from date.
  EXPECT_EQ(Described(list), (TRows{u"apple", u"date", u"bean", u"corn"}));
  EXPECT_EQ(list.JoinedOnlyCount(), 0);
}

TEST_F(JoinUndoTest, RandomReductionKeepsOrderAndSparesJoins) {
  // With the four words of the fixture this makes ten rows in alphabetical order, which the check
  // of the order below relies on.
  for (const char16_t* w : {u"elm", u"fig", u"gum", u"hop", u"ivy", u"jam"}) list.AddRow(w);
  ASSERT_TRUE(list.Join(0, 1, false));
  // A fixed seed makes each run remove the same rows.
  platform::SetRandomSeed(42);
  list.RandomReduceTo(5);
  ASSERT_EQ(list.Count(), 5);
  // Apple and bean are joined and so may not be removed; being the first two words, they must
  // still be rows 0 and 1.
  EXPECT_EQ(list.Word(0), u"apple");
  EXPECT_EQ(list.Word(1), u"bean");
  for (int32_t i = 1; i < list.Count(); ++i) EXPECT_LT(list.Word(i - 1), list.Word(i)) << "order kept";
  // Only the two joined rows may not go: the reduction stops there.
  list.RandomReduceTo(1);
  // One row was asked for but two remain, so the reduction has to end without reaching its target.
  EXPECT_EQ(Described(list), (TRows{u"apple(bean)", u"bean~"}));
  // The list must not stay marked as busy when the reduction stops early.
  EXPECT_FALSE(list.ListBusy());
}

// ---- Undo and redo of joins put back everything a join moved. Each script
// starts from a list where some rows already carry forms joined earlier,
// marks, a deletion and no private data at all, and after every step the
// whole list is compared with a state seen before, or recorded as new.

// What one row shows and keeps: compared whole, so that a form left under
// the wrong head, a lost form, a changed frequency or flag, or private data
// left on a row that had none (it would be saved) all show.
struct TRowState {
  std::u16string word;
  int32_t freq = 0;
  // The sum over the forms, without the row's own frequency.
  int64_t joined_frequency = 0;
  TRows forms;
  uint8_t flags = 0;
  uint8_t mark = 0;
  bool has_private_data = false;

  // Compares every field, so a field added here is checked as soon as StateOf fills it.
  bool operator==(const TRowState&) const = default;
};

struct TListState {
  std::vector<TRowState> rows;
  // Forms whose own rows were zapped and which only their heads still hold; the rows alone would
  // not show one that is left over.
  int32_t kept_for_heads = 0;
  int32_t marked_rows = 0;

  bool operator==(const TListState&) const = default;
};

// GoogleTest prints the two states with this when they differ. It finds the operator through the
// namespace of TListState, so the two must stay in the same one.
std::ostream& operator<<(std::ostream& os, const TListState& state) {
  for (const TRowState& r : state.rows) {
    // The flags and the mark are 8-bit numbers, which a stream would write as characters without
    // the conversion to int.
    os << platform::Utf16ToUtf8(r.word) << " f" << r.freq << "+" << r.joined_frequency << " flags" << int(r.flags)
       << " mark" << int(r.mark) << (r.has_private_data ? " private" : "") << " (";
    for (const std::u16string& form : r.forms) os << platform::Utf16ToUtf8(form) << " ";
    os << ")\n";
  }
  return os << "kept for heads " << state.kept_for_heads << ", marked rows " << state.marked_rows << "\n";
}

// The values are matched to the fields by position, so their order here must follow the
// declarations of TRowState and TListState.
TListState StateOf(const TWordList& list) {
  TListState state{{}, list.JoinedOnlyCount(), list.MarcacoesExistentes};
  for (int32_t i = 0; i < list.Count(); ++i)
    state.rows.push_back({list.Word(i), list.Entry(i).freq, list.JoinedFrequency(i), list.JoinedWords(i),
                          list.EntryFlags(i), list.GetMarcacao(i), list.GetItem(i)->PrivateObjExists()});
  return state;
}

// Row numbers in the list as FillWithEarlierEdits leaves it. They hold only until a zap or a sort
// moves the rows.
enum : int32_t { kApple, kBean, kCorn, kDate, kElm, kFig, kGum, kHop, kIvy };

// apple(elm), bean(corn, date) marked 2, fig deleted; gum, hop and ivy
// have no private data.
void FillWithEarlierEdits(TWordList& list) {
  // The frequencies run from 2 for apple to 10 for ivy, all different, so a form under the wrong
  // head shows in the sums. Bean starts with 4 + 5 = 9 from corn and date.
  int32_t freq = 2;
  for (const char16_t* w : {u"apple", u"bean", u"corn", u"date", u"elm", u"fig", u"gum", u"hop", u"ivy"})
    list.AddRow(w, freq++);
  // A failed ASSERT leaves only this function, not the test that called it.
  ASSERT_TRUE(list.Join(kApple, kElm, false));
  ASSERT_TRUE(list.JoinARange(Rows({kBean, kCorn, kDate}), false));
  list.SetMarcacao(kBean, 2);
  list.SetEntryDeleted(kFig, true);
}

// A step expects either a state not seen before (kNewState) or one seen
// earlier in the script: 0 is the start, 1 the first new state, and so on.
constexpr int32_t kNewState = -1;

using TRoundTripStep = TStepOf<int32_t>;
using TRoundTrip = TScriptOf<int32_t>;
using JoinRoundTrips = ScriptsOf<int32_t>;

TEST_P(JoinRoundTrips, ComeBackToTheStatesSeenBefore) {
  TWordList list;
  FillWithEarlierEdits(list);
  // State 0 is the list with its earlier edits, not an untouched list.
  std::vector<TListState> seen = {StateOf(list)};
  for (const TRoundTripStep& step : GetParam().steps) {
    EXPECT_EQ(step.act(list), step.result) << step.what;
    const TListState now = StateOf(list);
    if (step.expected == kNewState) {
      // Compared with the state recorded last, so that an action which returns true but does
      // nothing cannot pass as a new state.
      EXPECT_NE(now, seen.back()) << step.what << " changed nothing";
      seen.push_back(now);
    } else {
      // A number beyond the states recorded so far is a mistake in the script; it ends the test
      // before the vector is read out of range.
      ASSERT_LT(step.expected, static_cast<int32_t>(seen.size())) << step.what;
      EXPECT_EQ(now, seen[step.expected]) << step.what;
    }
  }
}

// Head and source are captured by value, because the returned function runs long after this call
// has ended.
std::function<bool(TWordList&)> JoinWithUndo(int32_t head, int32_t source) {
  return [=](TWordList& l) { return l.Join(head, source, true); };
}

bool SortDescendingWithUndo(TWordList& l) {
  l.SetASortAscends(0, false);
  l.DoASort(1, 0, l.Count() - 1, true);
  return true;
}

// The numbers count new states in order. In NestedJoinsOfPlainRows the start is 0, gum under hop
// is 1 and both under ivy is 2, so two undos expect 1 and then 0, and two redos 1 and then 2.
// Steps that undo or redo both actions use &&, so they return true only if both succeed. In the
// last script the unjoin is not recorded, and the join before it can no longer be undone: Undo
// returns false and state 2 stays.
INSTANTIATE_TEST_SUITE_P(
    JoinUndo, JoinRoundTrips,
    ::testing::Values(
        TRoundTrip{"SourceWithFormsUnderHeadWithForms",
                   {{"bean (corn, date) under apple (elm)", JoinWithUndo(kApple, kBean), true, kNewState},
                    {"undo", Undo, true, 0},
                    {"redo", Redo, true, 1},
                    {"undo again", Undo, true, 0},
                    {"redo again", Redo, true, 1},
                    {"undo a third time", Undo, true, 0},
                    {"nothing left to undo", Undo, false, 0}}},
        TRoundTrip{"RowsWithoutPrivateData",
                   {{"hop under gum", JoinWithUndo(kGum, kHop), true, kNewState},
                    {"undo", Undo, true, 0},
                    {"redo", Redo, true, 1},
                    {"undo again", Undo, true, 0}}},
        TRoundTrip{"NestedJoinsOfPlainRows",
                   {{"gum under hop", JoinWithUndo(kHop, kGum), true, kNewState},
                    {"hop (gum) under ivy", JoinWithUndo(kIvy, kHop), true, kNewState},
                    {"undo the second", Undo, true, 1},
                    {"undo the first", Undo, true, 0},
                    {"redo the first", Redo, true, 1},
                    {"redo the second", Redo, true, 2},
                    {"undo both", [](TWordList& l) { return l.Undo() && l.Undo(); }, true, 0}}},
        TRoundTrip{"NestedJoinsOfRowsWithForms",
                   {{"bean (corn, date) under apple (elm)", JoinWithUndo(kApple, kBean), true, kNewState},
                    {"apple (elm, bean, corn, date) under gum", JoinWithUndo(kGum, kApple), true, kNewState},
                    {"undo the second", Undo, true, 1},
                    {"undo the first", Undo, true, 0},
                    {"redo both", [](TWordList& l) { return l.Redo() && l.Redo(); }, true, 2},
                    {"undo both", [](TWordList& l) { return l.Undo() && l.Undo(); }, true, 0}}},
        TRoundTrip{"ARangeOfSourcesWithForms",
                   {{"apple (elm) and bean (corn, date) under gum",
                     [](TWordList& l) { return l.JoinARange(Rows({kGum, kApple, kBean}), true); }, true, kNewState},
                    {"undo", Undo, true, 0},
                    {"redo", Redo, true, 1},
                    {"undo again", Undo, true, 0}}},
        TRoundTrip{"ZapInBetween",
                   {{"bean (corn, date) under apple (elm)", JoinWithUndo(kApple, kBean), true, kNewState},
                    {"zap the joined and the deleted", ZapWithUndo, true, kNewState},
                    {"undo the zap", Undo, true, 1},
                    {"undo the join", Undo, true, 0},
                    {"redo the join", Redo, true, 1},
                    {"redo the zap", Redo, true, 2},
                    {"undo both", [](TWordList& l) { return l.Undo() && l.Undo(); }, true, 0}}},
        TRoundTrip{"SortInBetween",
                   {{"bean (corn, date) under apple (elm)", JoinWithUndo(kApple, kBean), true, kNewState},
                    {"sort descending", SortDescendingWithUndo, true, kNewState},
                    {"undo the sort", Undo, true, 1},
                    {"undo the join", Undo, true, 0},
                    {"redo both", [](TWordList& l) { return l.Redo() && l.Redo(); }, true, 2}}},
        TRoundTrip{"AnUnrecordedUnjoinLeavesNothingToUndo",
                   {{"hop under gum", JoinWithUndo(kGum, kHop), true, kNewState},
                    {"unjoin gum", [](TWordList& l) { return l.UnJoin(kGum); }, true, kNewState},
                    {"undo the join, which is gone", Undo, false, 2}}}),
    [](const ::testing::TestParamInfo<TRoundTrip>& info) { return std::string(info.param.name); });

TEST_F(JoinUndoTest, AJoinMovesTheSourcesFormsAndFrequencies) {
  // Not recorded, so the single undo below reverts only the second join and corn keeps date.
  ASSERT_TRUE(list.Join(2, 3, false));
  ASSERT_TRUE(list.Join(1, 2, true));
  EXPECT_EQ(Described(list), (TRows{u"apple", u"bean(corn,date)", u"corn~", u"date~"}));
  // Bean now has both corn and date as forms, 2 + 2.
  EXPECT_EQ(list.JoinedFrequency(1), 4);
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Described(list), (TRows{u"apple", u"bean", u"corn(date)", u"date~"}));
  EXPECT_EQ(list.JoinedFrequency(1), 0);
  // Date has gone back to corn with its frequency of 2, and bean has nothing left to add up.
  EXPECT_EQ(list.JoinedFrequency(2), 2);
}

// Entries freed for good may be named by recorded actions.
TEST_F(JoinUndoTest, FreeingEntriesForGoodForgetsTheRecordedActions) {
  // The return type is fixed to void because ASSERT_TRUE returns without a value when it fails. In
  // the random reduction apple and corn are joined and stay, so two of bean, date and elm go.
  const std::function<void(TWordList&)> freeing[] = {
      [](TWordList& l) {
        l.SetEntryDeleted(0, true);
        ASSERT_TRUE(l.Zap(false));
      },
      [](TWordList& l) { l.RandomReduceTo(3); },
      [](TWordList& l) { l.Clear(); },
  };
  for (const auto& free_for_good : freeing) {
    TWordList l;
    for (const char16_t* w : {u"apple", u"bean", u"corn", u"date", u"elm"}) l.AddRow(w);
    // This join is undone and another is made, so there is a recorded join of apple and corn when
    // the entries are freed.
    ASSERT_TRUE(l.Join(0, 1, true));
    ASSERT_TRUE(l.Undo());
    ASSERT_TRUE(l.Join(0, 2, true));
    free_for_good(l);
    // The whole record goes, even when the freed entries are not the ones the recorded join names.
    EXPECT_FALSE(l.CanUnDo());
    EXPECT_FALSE(l.CanReDo());
    EXPECT_FALSE(l.Undo());
  }
}

}  // namespace
}  // namespace qm::datamodel
