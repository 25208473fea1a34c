// Keys on the grid: where each move key takes the current cell and what the
// selection becomes, with and without Shift, range and row selection, and
// what the owner's key handler and cell veto do to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/draw_grid.h"
#include "tests/platform/window/grid_fixture.h"

namespace qm::platform {
namespace {

// Sends keys to a grid through KeyDown and compares the current cell, the selection and the top
// row with what is expected. The fixture's tests are tables of cases that Check plays in turn on
// one grid, so options and handlers set beforehand hold for the whole table. A cell is given as
// column and row, a selection as left, top, right and bottom. The top row needs stating just where
// a case scrolls the view.
struct TKeyCase {
  std::string name;
  TGridCoord start;
  std::vector<uint16_t> keys;
  TShiftState shift;
  TGridCoord current;
  TGridRect selection;
  int32_t top_row = 1;
};

class DrawGridKeysTest : public ::testing::Test {
protected:
  DrawGridKeysTest() { testing::ShapeTestGrid(grid); }

  void Check(const std::vector<TKeyCase>& cases) {
    for (const TKeyCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The view is put back first, because a case that scrolled, such as ctrl end with its top
      // row of 17, would otherwise hand its view on to the next.
      grid.SetTopRow(1);
      ASSERT_TRUE(grid.FocusCell(c.start.X, c.start.Y, false));
      // The key is a copy, so a handler that sets it to 0 leaves the case's list alone.
      for (uint16_t key : c.keys) grid.KeyDown(key, c.shift);
      EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), c.current);
      EXPECT_EQ(grid.Selection(), c.selection);
      EXPECT_EQ(grid.TopRow(), c.top_row);
    }
  }

  TDrawGrid grid;
};

TEST_F(DrawGridKeysTest, MoveKeysTakeTheCurrentCellAndStopAtTheEdges) {
  // A page is three rows here: page down takes row 1 to row 4 and the top row along with it. At
  // the end, row 19 is shown with 17 at the top.
  Check({
      {"down", {1, 1}, {VK_DOWN}, 0, {1, 2}, {1, 2, 1, 2}},
      {"up at the first data row", {1, 1}, {VK_UP}, 0, {1, 1}, {1, 1, 1, 1}},
      {"right", {1, 1}, {VK_RIGHT}, 0, {2, 1}, {2, 1, 2, 1}},
      {"left at the first data column", {1, 1}, {VK_LEFT}, 0, {1, 1}, {1, 1, 1, 1}},
      {"right at the last column", {4, 1}, {VK_RIGHT}, 0, {4, 1}, {4, 1, 4, 1}},
      {"home", {3, 2}, {VK_HOME}, 0, {1, 2}, {1, 2, 1, 2}},
      {"end", {2, 2}, {VK_END}, 0, {4, 2}, {4, 2, 4, 2}},
      {"ctrl home", {3, 3}, {VK_HOME}, ssCtrl, {1, 1}, {1, 1, 1, 1}},
      {"ctrl end", {2, 2}, {VK_END}, ssCtrl, {4, 19}, {4, 19, 4, 19}, 17},
      {"page down moves a page and scrolls with it", {1, 1}, {VK_NEXT}, 0, {1, 4}, {1, 4, 1, 4}, 4},
      {"page down at the end", {1, 18}, {VK_NEXT}, 0, {1, 19}, {1, 19, 1, 19}, 17},
      {"page up", {1, 3}, {VK_PRIOR}, 0, {1, 1}, {1, 1, 1, 1}},
      {"a key that moves nothing", {2, 2}, {VK_RETURN}, 0, {2, 2}, {2, 2, 2, 2}},
  });
}

TEST_F(DrawGridKeysTest, ShiftExtendsTheSelectionFromWhereItBegan) {
  // The cell where the selection began stays its fixed corner. From 3,3, up and left make 2,2
  // current, and the rectangle is given in order as 2,2 to 3,3.
  Check({
      {"shift down", {1, 1}, {VK_DOWN}, ssShift, {1, 2}, {1, 1, 1, 2}},
      {"shift right twice", {1, 1}, {VK_RIGHT, VK_RIGHT}, ssShift, {3, 1}, {1, 1, 3, 1}},
      {"shift up and left from inside", {3, 3}, {VK_UP, VK_LEFT}, ssShift, {2, 2}, {2, 2, 3, 3}},
      {"ctrl shift end", {2, 2}, {VK_END}, ssCtrl | ssShift, {4, 19}, {2, 2, 4, 19}, 17},
  });
}

TEST_F(DrawGridKeysTest, WithoutRangeSelectShiftOnlyMoves) {
  grid.Options = TGridOption::goVertLine | TGridOption::goHorzLine;
  Check({{"shift down", {1, 1}, {VK_DOWN}, ssShift, {1, 2}, {1, 2, 1, 2}}});
}

TEST_F(DrawGridKeysTest, RowSelectSelectsWholeRowsAndHomeAndEndGoUpAndDown) {
  grid.Options = TGridOption::goRowSelect | TGridOption::goRangeSelect;
  // The selection spans columns 1 to 4 whatever the current column is; End makes column 4 current,
  // Home column 1.
  Check({
      {"right does not move", {1, 2}, {VK_RIGHT}, 0, {1, 2}, {1, 2, 4, 2}},
      {"shift down", {1, 2}, {VK_DOWN}, ssShift, {1, 3}, {1, 2, 4, 3}},
      {"home", {1, 3}, {VK_HOME}, 0, {1, 1}, {1, 1, 4, 1}},
      {"end", {1, 3}, {VK_END}, 0, {4, 19}, {1, 19, 4, 19}, 17},
  });
}

TEST_F(DrawGridKeysTest, TheOwnersHandlerSeesTheKeyFirstAndMayConsumeIt) {
  std::vector<uint16_t> seen;
  grid.OnKeyDown = [&](uint16_t& key, TShiftState) {
    seen.push_back(key);
    // A key set to 0 is consumed: the handler has seen it, but the grid does not move.
    if (key == VK_DOWN) key = 0;
  };
  Check({
      {"consumed", {1, 1}, {VK_DOWN}, 0, {1, 1}, {1, 1, 1, 1}},
      {"passed on", {1, 1}, {VK_RIGHT}, 0, {2, 1}, {2, 1, 2, 1}},
  });
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_DOWN, VK_RIGHT}));
}

TEST_F(DrawGridKeysTest, ACellTheOwnerRefusesIsNotEntered) {
  std::vector<TGridCoord> asked;
  grid.OnSelectCell = [&](int32_t col, int32_t row) {
    asked.push_back({col, row});
    return row != 3;
  };
  Check({{"refused", {1, 2}, {VK_DOWN}, 0, {1, 2}, {1, 2, 1, 2}}});
  // The first question comes from Check placing the start cell, the second from the key.
  EXPECT_EQ(asked, (std::vector<TGridCoord>{{1, 2}, {1, 3}}));
}

TEST(DrawGridKeysWithoutDataTest, AGridOfFixedRowsOnlyIgnoresMoveKeys) {
  TDrawGrid grid;
  testing::ShapeTestGrid(grid);
  grid.SetRowCount(1);
  uint16_t key = VK_DOWN;
  grid.KeyDown(key, 0);
  EXPECT_EQ(grid.Row(), 1);  // past the fixed row, where a first data row would be
}

}  // namespace
}  // namespace qm::platform
