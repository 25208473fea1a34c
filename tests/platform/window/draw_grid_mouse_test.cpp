// The mouse on the grid: clicks and drags that move and extend the
// selection, rows picked one by one, heading clicks reported as column
// clicks, columns moved and sized by their headings, rows sized by their
// numbers, double clicks, and the owner's mouse events after the grid's
// own handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/draw_grid.h"
#include "tests/platform/window/grid_fixture.h"

namespace qm::platform {
namespace {

class DrawGridMouseTest : public ::testing::Test {
protected:
  DrawGridMouseTest() {
    testing::ShapeTestGrid(grid);
    grid.OnColumnClick = [this](int32_t col) { clicked.push_back(col); };
  }

  void Click(int32_t x, int32_t y, TShiftState shift = 0) {
    grid.MouseDown(TMouseButton::mbLeft, shift, x, y);
    grid.MouseUp(TMouseButton::mbLeft, shift, x, y);
  }
  void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    grid.MouseDown(TMouseButton::mbLeft, 0, x0, y0);
    grid.MouseMove(0, (x0 + x1) / 2, (y0 + y1) / 2);
    grid.MouseMove(0, x1, y1);
    grid.MouseUp(TMouseButton::mbLeft, 0, x1, y1);
  }

  TDrawGrid grid;
  std::vector<int32_t> clicked;
};

TEST_F(DrawGridMouseTest, ClicksAndDragsMoveAndExtendTheSelection) {
  Click(60, 25);
  EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{1, 1}));
  Click(110, 70, ssShift);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 3}));
  Click(160, 70, ssShift);  // the cut column scrolls into view
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 3}));
  EXPECT_EQ(grid.LeftCol(), 2);
  grid.SetLeftCol(1);
  Drag(110, 50, 60, 90);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 2, 4}));
  grid.MouseMove(0, 160, 25);  // the button is up: nothing more
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 2, 4}));
  grid.MouseDown(TMouseButton::mbRight, 0, 160, 25);
  EXPECT_EQ(grid.Col(), 1);
  Click(10, 70);  // the row-number column is not a data cell
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(DrawGridMouseTest, CtrlClicksPickRowsOneByOneUntilTheSelectionIsCleared) {
  grid.DisjunctRowSelect = true;
  Click(60, 45, ssCtrl);
  Click(60, 70, ssCtrl);
  Click(110, 25, ssCtrl);
  Click(60, 45, ssCtrl);
  EXPECT_EQ(grid.DisjunctRows(), (std::set<int32_t>{1, 3}));
  EXPECT_TRUE(grid.IsCellSelected(3, 3));
  EXPECT_FALSE(grid.IsCellSelected(0, 3));  // fixed cells are never selected
  grid.ClearSelection();
  EXPECT_TRUE(grid.DisjunctRows().empty());
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 1, 2}));
}

TEST_F(DrawGridMouseTest, AHeadingClickedAndLetGoOfInPlaceIsAColumnClick) {
  Click(70, 5);
  Click(10, 5);  // the fixed corner cell
  grid.MouseDown(TMouseButton::mbLeft, 0, 70, 5);
  grid.MouseUp(TMouseButton::mbLeft, 0, 120, 5);  // let go of over another heading
  EXPECT_EQ(clicked, (std::vector<int32_t>{1}));
  EXPECT_EQ(grid.ColumnAtPosition(1), 1);
}

TEST_F(DrawGridMouseTest, AHeadingDraggedWithColumnMovingMovesItsColumn) {
  grid.Options = grid.Options | TGridOption::goColMoving;
  Drag(70, 5, 170, 5);
  EXPECT_EQ(grid.ColumnAtPosition(3), 1);
  EXPECT_EQ(grid.ColumnAtPosition(1), 2);
  Drag(170, 5, 70, 5);
  EXPECT_EQ(grid.ColumnAtPosition(1), 1);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(DrawGridMouseTest, AHeadingsRightEdgeSizesItsColumnWithColumnSizing) {
  Drag(100, 5, 130, 5);  // without goColSizing: a press and a let-go elsewhere
  EXPECT_EQ(grid.ColWidths(1), 50);
  grid.Options = grid.Options | TGridOption::goColSizing;
  Drag(100, 5, 130, 5);
  EXPECT_EQ(grid.ColWidths(1), 79);
  Drag(130, 5, 20, 5);
  EXPECT_EQ(grid.ColWidths(1), 0);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(DrawGridMouseTest, ARowNumbersBottomEdgeSizesItsRowWithRowSizing) {
  Drag(25, 40, 25, 60);
  EXPECT_EQ(grid.RowHeights(1), 20);
  grid.Options = grid.Options | TGridOption::goRowSizing;
  Drag(25, 40, 25, 60);
  EXPECT_EQ(grid.RowHeights(1), 39);
  EXPECT_EQ(grid.Row(), 1);
  Drag(25, 30, 25, 90);  // inside the cell, away from its edge
  EXPECT_EQ(grid.RowHeights(1), 39);
}

TEST_F(DrawGridMouseTest, TheOwnersEventsFollowTheGridsOwnHandling) {
  std::vector<std::string> events;
  grid.OnMouseDown = [&](TMouseButton, TShiftState, int32_t x, int32_t y) {
    events.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " row " + std::to_string(grid.Row()));
  };
  grid.OnMouseMove = [&](TShiftState, int32_t, int32_t) { events.push_back("move"); };
  grid.OnMouseUp = [&](TMouseButton, TShiftState, int32_t, int32_t) { events.push_back("up"); };
  grid.OnDblClick = [&] { events.push_back("double click row " + std::to_string(grid.Row())); };
  grid.MouseDown(TMouseButton::mbLeft, 0, 60, 45);
  grid.MouseMove(0, 61, 45);
  grid.MouseUp(TMouseButton::mbLeft, 0, 61, 45);
  Click(60, 70);
  grid.DblClick();
  EXPECT_EQ(events, (std::vector<std::string>{"down 60,45 row 2", "move", "up", "down 60,70 row 3", "up",
                                              "double click row 3"}));
}

}  // namespace
}  // namespace qm::platform
