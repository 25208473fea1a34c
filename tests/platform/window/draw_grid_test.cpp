// The grid's shape and view: counts and sizes, the column order, scrolling
// limits, cell rectangles and hit-testing, and the repainting bookkeeping.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/image.h"
#include "platform/window/draw_grid.h"
#include "platform/window/keys.h"
#include "tests/platform/window/grid_fixture.h"

namespace qm::platform {
namespace {

class DrawGridTest : public ::testing::Test {
protected:
  DrawGridTest() { testing::ShapeTestGrid(grid); }
  TDrawGrid grid;
};

TEST_F(DrawGridTest, CountsHoldTheFixedLanesAndTheCurrentCellInside) {
  grid.FocusCell(4, 19, false);
  grid.SetRowCount(6);
  grid.SetColCount(3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(grid.Selection(), (TGridRect{2, 5, 2, 5}));
  grid.SetFixedRows(9);
  EXPECT_EQ(grid.FixedRows(), 6);
  grid.SetRowCount(-3);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_FALSE(grid.FocusCell(1, 0, false));
}

TEST_F(DrawGridTest, SizesHaveADefaultAndOverridesPerIndex) {
  grid.SetColWidths(2, 80);
  grid.SetRowHeights(3, 40);
  grid.SetRowHeights(4, -5);
  EXPECT_EQ(grid.ColWidths(2), 80);
  EXPECT_EQ(grid.ColWidths(1), 50);
  EXPECT_EQ(grid.RowHeights(3), 40);
  EXPECT_EQ(grid.RowHeights(4), 0);
  EXPECT_EQ(grid.RowHeights(20), 0);
  grid.SetDefaultRowHeight(18);
  EXPECT_EQ(grid.RowHeights(3), 18);
}

TEST_F(DrawGridTest, MovingAColumnTakesItsWidthAndKeepsTheCurrentCellOnIt) {
  grid.SetColWidths(1, 80);
  grid.SetCol(1);
  std::vector<std::pair<int32_t, int32_t>> moves;
  grid.OnColumnMoved = [&](int32_t from, int32_t to) { moves.emplace_back(from, to); };
  grid.MoveColumn(1, 3);
  EXPECT_EQ((std::vector<int32_t>{grid.ColumnAtPosition(0), grid.ColumnAtPosition(1), grid.ColumnAtPosition(2),
                                  grid.ColumnAtPosition(3), grid.ColumnAtPosition(4)}),
            (std::vector<int32_t>{0, 2, 3, 1, 4}));
  EXPECT_EQ(grid.ColWidths(3), 80);
  EXPECT_EQ(grid.PositionOfColumn(1), 3);
  EXPECT_EQ(grid.Col(), 3);
  grid.MoveColumn(0, 2);  // the fixed column stays
  grid.MoveColumn(3, 9);
  EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));

  grid.SetColCount(3);  // real columns 3 and 4 go, wherever they were shown
  EXPECT_EQ((std::vector<int32_t>{grid.ColumnAtPosition(0), grid.ColumnAtPosition(1), grid.ColumnAtPosition(2)}),
            (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(grid.ColWidths(2), 80);
  grid.ResetColumnOrder();
  EXPECT_EQ(grid.ColumnAtPosition(1), 1);
  EXPECT_EQ(grid.ColWidths(1), 80);
  EXPECT_EQ(grid.Col(), 1);
}

// Three columns of 50 leave 97 of the 200 pixels for the filling one
// (a grid line after each column); it keeps them as the window and the
// other columns change, never falls below its own width, and stays
// hidden when hidden.
TEST_F(DrawGridTest, TheFillingColumnTakesTheRoomTheOthersLeave) {
  grid.SetColCount(3);
  grid.SetFillingColumn(2);
  EXPECT_EQ(grid.ColWidths(2), 97);
  EXPECT_EQ(grid.OwnColWidth(2), 50);
  EXPECT_EQ(grid.CellRect(2, 1).Right + grid.GridLineWidth, grid.Width());
  EXPECT_EQ(grid.ColWidths(1), 50);

  grid.MoveColumn(2, 1);  // the width goes with the column
  EXPECT_EQ(grid.ColWidths(1), 97);
  EXPECT_EQ(grid.ColWidths(2), 50);
  grid.ResetColumnOrder();

  grid.RightEdgeCover = 15;  // a bar laid over the grid's right edge
  EXPECT_EQ(grid.ColWidths(2), 82);
  grid.RightEdgeCover = 0;
  grid.SetBounds(0, 0, 180, 100);
  EXPECT_EQ(grid.ColWidths(2), 77);
  grid.SetColWidths(1, 60);
  EXPECT_EQ(grid.ColWidths(2), 67);
  grid.SetColWidths(2, 120);
  EXPECT_EQ(grid.ColWidths(2), 120);
  grid.SetColWidths(2, 0);
  EXPECT_EQ(grid.ColWidths(2), 0);

  grid.SetColWidths(2, 50);
  grid.SetColCount(5);  // the columns no longer fit: each has its own width
  EXPECT_EQ(grid.ColWidths(2), 50);
  grid.SetFillingColumn(-1);
  grid.SetColCount(3);
  EXPECT_EQ(grid.ColWidths(2), 50);
}

TEST_F(DrawGridTest, ScrollingStopsWhereTheLastRowIsWhollyInView) {
  EXPECT_EQ(grid.VisibleRowCount(), 3);
  EXPECT_EQ(grid.VisibleColCount(), 2);  // 51..101 and 102..152; 153..203 is cut
  grid.SetTopRow(100);
  EXPECT_EQ(grid.TopRow(), 17);
  grid.SetTopRow(0);
  EXPECT_EQ(grid.TopRow(), 1);
  grid.SetLeftCol(100);
  EXPECT_EQ(grid.LeftCol(), 3);
  int changes = 0;
  grid.OnTopLeftChanged = [&] { ++changes; };
  grid.FocusCell(1, 5, false);  // brought into view as the last whole row
  EXPECT_EQ(grid.TopRow(), 3);
  grid.FocusCell(1, 2, false);
  EXPECT_EQ(grid.TopRow(), 2);
  EXPECT_EQ(changes, 2);
}

// Bars laid over the right and bottom edges: Ctrl+End brings the last cell
// into view whole beside and above them.
TEST_F(DrawGridTest, CtrlEndShowsTheLastCellWholeClearOfTheBars) {
  grid.RightEdgeCover = 15;
  grid.BottomEdgeCover = 20;  // 80 pixels: the heading and two rows whole
  EXPECT_EQ(grid.VisibleRowCount(), 2);
  uint16_t key = VK_END;
  grid.KeyDown(key, ssCtrl);
  EXPECT_EQ(grid.Row(), 19);
  const TRect cell = grid.CellRect(4, 19);
  ASSERT_FALSE(cell.IsEmpty());
  EXPECT_LE(cell.Bottom, grid.Height() - grid.BottomEdgeCover);
  EXPECT_LE(cell.Right, grid.Width() - grid.RightEdgeCover);
}

TEST_F(DrawGridTest, CellRectanglesAndHitTestingFollowTheView) {
  EXPECT_EQ(grid.CellRect(1, 1), (TRect{51, 21, 101, 41}));
  EXPECT_EQ(grid.CellRect(0, 0), (TRect{0, 0, 50, 20}));
  struct THit {
    int32_t x, y;
    TGridCoord cell;
  };
  const THit hits[] = {
      {0, 0, {0, 0}},   {49, 19, {0, 0}},  {50, 20, {0, 0}},   // a grid line belongs to the cell before it
      {51, 21, {1, 1}}, {160, 70, {3, 3}}, {199, 99, {3, 4}},  // the cut column and row still hit
      {210, 50, {}},    {60, 120, {}},     {-1, 5, {}},
  };
  for (const THit& hit : hits)
    EXPECT_EQ(grid.MouseToCell(hit.x, hit.y), hit.cell) << hit.x << "," << hit.y;

  grid.SetTopRow(5);
  EXPECT_TRUE(grid.CellRect(1, 1).IsEmpty());
  EXPECT_EQ(grid.CellRect(1, 5), (TRect{51, 21, 101, 41}));
  EXPECT_EQ(grid.MouseToCell(60, 25), (TGridCoord{1, 5}));
  EXPECT_EQ(grid.MouseToCell(60, 5), (TGridCoord{1, 0}));  // the fixed row stays put
  EXPECT_TRUE(grid.CellRect(7, 5).IsEmpty());
}

TEST_F(DrawGridTest, MovingTheCurrentCellInvalidatesTheRowsItLeavesAndEnters) {
  TImage image(200, 100);
  grid.PaintTo(image.Canvas(), 0, 0);
  EXPECT_FALSE(grid.NeedsPainting());
  grid.FocusCell(2, 3, false);
  EXPECT_TRUE(grid.IsCellInvalid(4, 1));
  EXPECT_TRUE(grid.IsCellInvalid(0, 3));
  EXPECT_FALSE(grid.IsCellInvalid(2, 2));
  grid.InvalidateCell(2, 2);
  EXPECT_TRUE(grid.IsCellInvalid(2, 2));
  EXPECT_FALSE(grid.IsCellInvalid(3, 2));
  grid.PaintTo(image.Canvas(), 0, 0);
  grid.BeginUpdate();
  grid.BeginUpdate();
  grid.EndUpdate();
  EXPECT_FALSE(grid.NeedsPainting());
  grid.EndUpdate();
  EXPECT_TRUE(grid.IsCellInvalid(3, 2));
}

// Rows take the height of their tallest text, a line per line break, plus
// the padding; rows of empty cells, and fixed rows unless asked, keep theirs.
TEST_F(DrawGridTest, AutoSizedRowsFitTheirTallestText) {
  grid.SetRowCount(5);
  grid.OnGetCellText = [](int32_t col, int32_t row) -> std::u16string {
    if (row == 2) return col == 3 ? u"one\ntwo\nthree" : u"x";
    if (row == 3) return u"";
    return u"cell";
  };
  TImage measuring(1, 1);
  measuring.Canvas().Font = grid.Font;
  const int32_t line = measuring.Canvas().TextExtent(u"cell").cy;
  ASSERT_GT(line, 0);
  const struct {
    bool fixed_rows;
    int32_t heights[5];
  } cases[] = {
      {false, {20, line + 3, 3 * line + 3, 20, line + 3}},
      {true, {line + 3, line + 3, 3 * line + 3, 20, line + 3}},
  };
  for (const auto& c : cases) {
    grid.SetDefaultRowHeight(20);
    grid.AutoSizeRows(c.fixed_rows, 3);
    for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(grid.RowHeights(row), c.heights[row]) << row;
  }
}

// A cell's text measured in the grid's font: on one line, or a line per
// line break (the widest line by the lines' heights); an empty cell 0 x 0,
// or a line tall when asked. A larger font measures larger.
TEST_F(DrawGridTest, ACellsTextSizeIsMeasuredInTheGridsFont) {
  grid.OnGetCellText = [](int32_t col, int32_t) -> std::u16string {
    return col == 1 ? u"wide wide wide\nx\nx" : col == 2 ? u"cell" : u"";
  };
  TImage measuring(1, 1);
  measuring.Canvas().Font = grid.Font;
  TCanvas& canvas = measuring.Canvas();
  const int32_t line = canvas.TextExtent(u"x").cy;
  const int32_t wide = canvas.TextExtent(u"wide wide wide").cx;
  ASSERT_GT(wide, canvas.TextExtent(u"x").cx);
  const struct {
    int32_t col;
    bool multi_line, empty_as_line;
    TTextSize size;
  } cases[] = {
      {1, true, false, {wide, 3 * line}},
      {1, false, false, canvas.TextExtent(u"wide wide wide\nx\nx")},
      {2, true, true, canvas.TextExtent(u"cell")},
      {3, true, false, {0, 0}},
      {3, false, true, {0, line}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grid.GetCellTextSize(c.col, 1, c.multi_line, c.empty_as_line), c.size)
        << c.col << c.multi_line << c.empty_as_line;
  const TTextSize small = grid.GetCellTextSize(2, 1, false, false);
  grid.Font.Size *= 2;
  const TTextSize large = grid.GetCellTextSize(2, 1, false, false);
  EXPECT_GT(large.cx, small.cx);
  EXPECT_GT(large.cy, small.cy);
}

// A merged area is drawn once, from its top-left cell, over all its cells;
// merges that leave the grid, however far, overlap or hold one cell are
// refused.
TEST_F(DrawGridTest, MergedCellsAreDrawnAsOne) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const struct {
    int32_t col, row, width, height;
    bool merged;
  } merges[] = {{1, 1, 2, 2, true},      {2, 2, 2, 1, false},       {4, 1, 2, 1, false},    {3, 3, 1, 1, false},
                {3, 1, 2, 1, true},      {2, 5, kMax, 1, false},    {2, 5, 1, kMax, false}, {2, 5, kMax, kMax, false},
                {kMax, 5, 2, 1, false},  {2, kMax, 1, 2, false},    {kMin, 5, 2, 1, false}, {2, kMin, 1, 2, false},
                {kMin, kMin, kMax, kMax, false}, {2, 5, kMin, 2, false}};
  for (const auto& m : merges) EXPECT_EQ(grid.MergeCells(m.col, m.row, m.width, m.height), m.merged) << m.col << m.row;
  EXPECT_EQ(grid.MergedArea(2, 2), (TGridRect{1, 1, 2, 2}));
  EXPECT_EQ(grid.MergedArea(3, 2), std::nullopt);

  std::vector<std::pair<TGridCoord, TRect>> drawn;
  grid.OnDrawCell = [&](TCanvas&, int32_t col, int32_t row, const TRect& rect, TGridDrawState) {
    drawn.push_back({{col, row}, rect});
  };
  TImage image(200, 100);
  grid.PaintTo(image.Canvas(), 0, 0);
  const auto at = [&](int32_t col, int32_t row) -> std::optional<TRect> {
    for (const auto& [cell, rect] : drawn)
      if (cell.X == col && cell.Y == row) return rect;
    return std::nullopt;
  };
  EXPECT_EQ(at(1, 1), (TRect{51, 21, 51 + 50 + 1 + 50, 21 + 20 + 1 + 20}));
  EXPECT_EQ(at(2, 1), std::nullopt);
  EXPECT_EQ(at(1, 2), std::nullopt);
  EXPECT_EQ(at(3, 1), (TRect{153, 21, 153 + 50 + 1 + 50, 41}));
  EXPECT_NE(at(3, 2), std::nullopt);

  grid.SplitCellsOfRow(1);
  EXPECT_EQ(grid.MergedArea(2, 2), std::nullopt);
}

}  // namespace
}  // namespace qm::platform
