// A list grid searched and replaced through the dialog: cells as shown,
// and replacements written back into the list's entries.
#include "views/list_grid_cells.h"

#include <gtest/gtest.h>

#include "fake_list.h"
#include "platform/window/application.h"
#include "tests/platform/services/recording_responder.h"
#include "views/search_replace_dialog.h"

namespace qm::views {
namespace {

using testing::TFakeList;

// Checks the adapter that gives the search dialog its view of a grid, first by asking it directly
// for cell texts and columns, then by running a whole replace through the dialog. The members
// depend on their order: cells is built on grid, and grid is matched to list, so list is declared
// before both and outlives them.
class ListGridCellsTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::TFakeEntry& alpha = list.AddEntry(u"alpha", 30);
    alpha.share = 12.5f;
    alpha.prefix = u"(";
    alpha.suffix = u")";
    list.AddEntry(u"beta beta", 20);
    grid.SetBounds(0, 0, 600, 300);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
  }
  platform::TApplication application;
  TFakeList list;
  TQMGvStringGrid grid;
  TListGridCells cells{grid};
};

TEST_F(ListGridCellsTest, CellsAreSearchedAsShown) {
  std::u16string text;
  EXPECT_FALSE(cells.CellText(TFakeList::kWord, 0, text));  // the heading row
  ASSERT_TRUE(cells.CellText(TFakeList::kWord, 1, text));
  EXPECT_EQ(text, u"(alpha)");
  EXPECT_TRUE(cells.ColumnIsNumerical(TFakeList::kShare));
  EXPECT_FALSE(cells.ColumnIsNumerical(TFakeList::kWord));
  ASSERT_TRUE(cells.CellText(TFakeList::kShare, 1, text));
  EXPECT_EQ(text, u"12.50");
  int32_t position = -1;
  // position starts at -1, so the 1 checked below must have been written by the call.
  EXPECT_EQ(cells.SearchableColumns(TFakeList::kFreq, position).size(), 5u);
  EXPECT_EQ(position, 1);
}

TEST_F(ListGridCellsTest, EveryAcceptedReplacementReachesTheEntry) {
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  autosearch_confirm = false;
  grid.SelectACell(TFakeList::kWord, 2);
  TSearchReplaceDlg& dialog = application.CreateForm<TSearchReplaceDlg>();
  dialog.Setup(
      [this](TSearchedCells&, const std::u16string& text) {
        // The text goes to the grid's current row, so the entry changed depends on which cell is
        // selected at that moment.
        list.SetAWordAsString(grid.RowToQMBaseListRow(), SearchColumn, text);
      },
      cells, 1033, {});
  dialog.Show();
  dialog.ComboBoxSearch.SetText(u"beta");
  dialog.ComboBoxReplace.SetText(u"gamma");
  dialog.ButtonOK.Click();
  // Global, so it is put back before the checks; later tests in the same program would otherwise
  // run with it off.
  autosearch_confirm = true;
  EXPECT_EQ(dialog.HitsThisSearch(), 2);
  EXPECT_EQ(list.GetAWordAsString(1, TFakeList::kWord), u"gamma gamma");
  EXPECT_EQ(list.GetAWordAsString(0, TFakeList::kWord), u"alpha");
}

}  // namespace
}  // namespace qm::views
