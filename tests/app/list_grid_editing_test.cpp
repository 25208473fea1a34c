// Marking, joining, deleting and restoring rows from a grid, as sequences
// of user actions on a small word list, each undone again.
#include "app/list_grid_editing.h"
#include "app/set_column_editing.h"
#include "app/typed_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/datamodel/word_list_fixture.h"

namespace qm::app {
namespace {

using datamodel::testing::Described;
using datamodel::testing::TRows;
using datamodel::testing::TWordList;

// Exercises the grid-editing functions on a string grid bound to a five-word list and checks what
// they leave behind. A test selects rows or sets the current one, calls a function, then reads the
// list back as marks, described rows or categories, often after Undo, and sometimes the grid's
// current row too. Grid rows count from 1 and list entries from 0, so grid row 2 is entry 1. Tests
// that need another list bind the same grid to it. The typed search works on lists alone, and a
// separate test covers the lemma buttons.
class ListGridEditing : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    for (const char16_t* w : {u"go", u"goes", u"went", u"gone", u"walk"}) list.AddRow(w);
    Bind();
  }
  // Has to be called again once the list's headings change, as the set-column test does, so that
  // the grid takes up the new column.
  void Bind() { grid.MatchGridToListType(list.ListType(), 0, &list); }
  // Selects grid rows first..last (row 1 is the list's first entry).
  void Select(int32_t first, int32_t last) {
    // The first call starts a new selection and the second extends it, so with first equal to last
    // just one row is selected.
    grid.FocusCell(1, first, false);
    grid.FocusCell(1, last, true);
  }
  // One number for each list entry: 0 is unmarked, 1 the head of a group, 2 a member.
  std::vector<int> Marks() const {
    std::vector<int> marks;
    for (int32_t i = 0; i < list.Count(); ++i) marks.push_back(list.GetMarcacao(i));
    return marks;
  }

  // Declared before the grid, which is given a pointer to it, so that it is destroyed after the
  // grid.
  TWordList list;
  views::TQMGvStringGrid grid;
};

TEST_F(ListGridEditing, MarkingGroupsRowsAndMarkingTheHeadAgainClearsThem) {
  Select(1, 3);
  MarkOrUnmark(grid, true);
  EXPECT_EQ(Marks(), (std::vector<int>{1, 2, 2, 0, 0}));
  EXPECT_EQ(list.MarcacoesExistentes, 3);

  Select(3, 3);  // a member leaves the group
  MarkOrUnmark(grid, true);
  EXPECT_EQ(Marks(), (std::vector<int>{1, 2, 0, 0, 0}));
  EXPECT_EQ(list.MarcacoesExistentes, 2);

  Select(1, 1);  // the head clears the group
  MarkOrUnmark(grid, true);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(list.MarcacoesExistentes, 0);

  Select(4, 5);  // a new group begins
  MarkOrUnmark(grid, true);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 1, 2}));
  MarkOrUnmark(grid, false);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(list.MarcacoesExistentes, 0);
}

TEST_F(ListGridEditing, ListsThatAreNeverLemmasAreNotMarked) {
  TWordList concordance(true, platform::list_type::Concordance);
  concordance.AddRow(u"line");
  grid.MatchGridToListType(concordance.ListType(), 0, &concordance);
  Select(1, 1);
  MarkOrUnmark(grid, true);
  EXPECT_EQ(concordance.GetMarcacao(0), 0);
}

TEST_F(ListGridEditing, MarkedRowsAreJoinedUnderTheirHeadAndTheJoinUndone) {
  Select(1, 4);
  MarkOrUnmark(grid, true);
  JoinOrUnjoin(grid, 1, true, false);
  EXPECT_EQ(Described(list), (TRows{u"go(goes,went,gone)", u"goes~", u"went~", u"gone~", u"walk"}));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes", u"went", u"gone", u"walk"}));
}

TEST_F(ListGridEditing, ARowDroppedOnAnotherIsJoinedThenLetGo) {
  Select(5, 5);
  // The second argument is a grid row: 2 is "goes", list entry 1. Nothing is marked, so the
  // selected row 5 is what gets joined to it.
  JoinOrUnjoin(grid, 2, true, false);
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes(walk)", u"went", u"gone", u"walk~"}));
  Select(2, 2);
  JoinOrUnjoin(grid, 2, false, false);
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes", u"went", u"gone", u"walk"}));
}

TEST_F(ListGridEditing, DeletingOneRowMovesDownAndARangeIsOneUndoableStep) {
  Select(2, 2);
  DeleteOrRestoreRow(grid, true);
  EXPECT_EQ(grid.Row(), 3);
  Select(4, 5);
  DeleteOrRestoreRow(grid, true);
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes!", u"went", u"gone!", u"walk!"}));

  Select(5, 5);
  DeleteOrRestoreRow(grid, false);
  EXPECT_EQ(grid.Row(), 5) << "the last row stays";
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes!", u"went", u"gone!", u"walk"}));

  ASSERT_TRUE(list.Undo());  // the restoration
  // The range was one step, so this single call brings back both "gone" and "walk"; the newer
  // restoration had to be undone first.
  ASSERT_TRUE(list.Undo());  // the range
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes!", u"went", u"gone", u"walk"}));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes", u"went", u"gone", u"walk"}));
}

TEST_F(ListGridEditing, DeletingToTheEndIsUndoneRowByRow) {
  // The row is a list index here, not a grid row: 3 is "gone", so entries 3 and 4 are deleted.
  DeleteOrRestoreToEnd(grid, 3, true, nullptr);
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes", u"went", u"gone!", u"walk!"}));
  // Unlike a selected range, each row is a step of its own, so one Undo restores just "walk", the
  // last one deleted.
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes", u"went", u"gone!", u"walk"}));
}

TEST_F(ListGridEditing, ReversingTheDeletionAsksFirstAndTurnsEveryRowOver) {
  DeleteOrRestoreToEnd(grid, 3, true, nullptr);
  {
    platform::testing::TScriptedAnswers no(platform::mrNo);
    EXPECT_FALSE(ReverseDelete(grid, nullptr));
    ASSERT_EQ(no.Requests().size(), 1u);
    EXPECT_EQ(no.Requests()[0].resource_id, "_QMReverseDeletion");
  }
  EXPECT_EQ(Described(list), (TRows{u"go", u"goes", u"went", u"gone!", u"walk!"}));
  platform::testing::TScriptedAnswers yes(platform::mrYes);
  EXPECT_TRUE(ReverseDelete(grid, nullptr));
  EXPECT_EQ(Described(list), (TRows{u"go!", u"goes!", u"went!", u"gone", u"walk"}));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(Described(list), (TRows{u"go!", u"goes!", u"went!", u"gone", u"walk!"}));
}

TEST_F(ListGridEditing, RestoringToTheEndOfALongListTellsProgressEvery256Rows) {
  TWordList long_list;
  for (int i = 0; i < 600; ++i) long_list.AddRow(u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
  grid.MatchGridToListType(long_list.ListType(), 0, &long_list);
  DeleteOrRestoreToEnd(grid, 0, true, nullptr);
  std::vector<int32_t> told;
  // The callback gets the zero-based row, so 256 and 512 finished rows are told as 255 and 511.
  // The last 88 rows end without a call.
  DeleteOrRestoreToEnd(grid, 0, false, [&](int32_t row, int32_t) { told.push_back(row); });
  EXPECT_EQ(told, (std::vector<int32_t>{255, 511}));
  for (int32_t i = 0; i < long_list.Count(); ++i) ASSERT_FALSE(long_list.IsDeleted(i)) << i;
}

TEST_F(ListGridEditing, CategoriesGoToTheListTypesSetColumnUnlessTheGridIsOnAnotherSetColumn) {
  const int32_t own = platform::PredefinedSetColumnNumber(list.ListType());
  ASSERT_GE(own, 0);
  grid.SetCol(1);
  EXPECT_EQ(GetSetColumn(grid), own) << "the word column is no set column";

  datamodel::grid_head_type32 extra = list.OneGridHeading(2);
  extra.data_column = 3;
  extra.is_extra = true;
  extra.is_set_column = true;
  list.GridHeadings().AddOne(extra);
  Bind();
  grid.SetCol(3);
  EXPECT_EQ(GetSetColumn(grid), 3);
}

TEST_F(ListGridEditing, ALetterKeyIsTheCategoryAndADigitClearsIt) {
  const int32_t column = GetSetColumn(grid);
  grid.SetRow(2);
  CategoryChanged(grid, 1, u'A');
  EXPECT_EQ(list.GetACategoryString(1, column), u"A");
  EXPECT_EQ(grid.Row(), 3);
  // The entry is named by the argument, so entry 1 loses its category although the grid has
  // already moved on to row 3.
  CategoryChanged(grid, 1, u'3');
  EXPECT_EQ(list.GetACategoryString(1, column), u"");
  CategoryChanged(grid, 2, u'B');
  ClearSetColumn(grid);
  EXPECT_EQ(list.GetACategoryString(2, column), u"");
}

TEST_F(ListGridEditing, TypingFindsTheWordOrTheNearestRowNeverNone) {
  TWordList sorted;
  for (const char16_t* w : {u"damson", u"banana", u"cherry", u"apple"}) sorted.AddRow(w);
  sorted.DoAlphabeticalAscendingSort();
  EXPECT_EQ(TypedSearch(&sorted, u"CHERRY"), 2);
  // The beginning of a word finds the word, never the row above it.
  EXPECT_EQ(TypedSearch(&sorted, u"c"), 2);
  EXPECT_EQ(TypedSearch(&sorted, u"Ban"), 1);
  // "coconut" falls between "cherry" at 2 and "damson" at 3, and either neighbour will do.
  const int32_t nearest = TypedSearch(&sorted, u"coconut");
  EXPECT_TRUE(nearest == 2 || nearest == 3) << nearest;
  // Rows in another order than the alphabet's: found all the same.
  TWordList unsorted;
  for (const char16_t* w : {u"damson", u"banana", u"cherry", u"apple"}) unsorted.AddRow(w);
  EXPECT_EQ(TypedSearch(&unsorted, u"ch"), 2);
  EXPECT_EQ(TypedSearch(&unsorted, u"APP"), 3);
  EXPECT_EQ(TypedSearch(nullptr, u"c"), -1);
  TWordList empty;
  EXPECT_EQ(TypedSearch(&empty, u"c"), -1);
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

TEST(LemmaButtons, TheJoinButtonShowsOnlyForListsThatTakeLemmas) {
  views::TGlowButton join, copy;
  // The null button shares tag 19 with the join button, so showing or hiding by tag has to pass
  // over it.
  const views::TTaggedButtons buttons{{19, &join}, {22, &copy}, {19, nullptr}};
  const struct {
    int32_t list_type;
    bool join_shown;
  } cases[] = {{1, true}, {0, true}, {11, false}, {25, false}, {18, false}};
  // The same buttons serve each case in turn, so type 11 also checks that a join button shown
  // before is hidden again.
  for (const auto& c : cases) {
    ShowLemmaButtons(buttons, c.list_type);
    EXPECT_EQ(join.Visible, c.join_shown) << "list type " << c.list_type;
    EXPECT_TRUE(copy.Visible) << "list type " << c.list_type;
  }
}

}  // namespace
}  // namespace qm::app
