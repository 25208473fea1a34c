// Painting the grid: every cell in view goes to the owner's OnDrawCell
// with its rectangle and state, grid lines lie between the cells, and the
// whole can be saved as a PNG.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/ui/image.h"
#include "platform/window/draw_grid.h"
#include "platform/window/system_colours.h"
#include "tests/platform/ui/ui_test_files.h"
#include "tests/platform/window/grid_fixture.h"

namespace qm::platform {
namespace {

using testing::ReadPng;
using testing::TScratchFolder;

struct TDrawnCell {
  TRect rect;
  TGridDrawState state;
};

class DrawGridPaintTest : public ::testing::Test {
protected:
  DrawGridPaintTest() {
    testing::ShapeTestGrid(grid);
    grid.OnDrawCell = [this](TCanvas& canvas, int32_t col, int32_t row, const TRect& rect, TGridDrawState state) {
      drawn[{col, row}] = {rect, state};
      if (col == 2 && row == 2) {
        canvas.Brush.Color = clRed;
        canvas.FillRect(rect);
      }
    };
  }

  TDrawGrid grid;
  std::map<std::pair<int32_t, int32_t>, TDrawnCell> drawn;
};

TEST_F(DrawGridPaintTest, EveryCellInViewIsDrawnWithItsRectangleAndState) {
  grid.FocusCell(2, 3, false);
  grid.FocusCell(1, 3, true);
  grid.SetTopRow(2);
  TImage image(230, 130);
  grid.PaintTo(image.Canvas(), 10, 20);
  EXPECT_EQ(drawn.size(), 4u * 5u);  // columns 0-3, rows 0 and 2-5
  EXPECT_FALSE(drawn.contains({1, 1}));
  const auto state_of = [&](int32_t col, int32_t row) { return drawn.at({col, row}).state; };
  EXPECT_EQ(state_of(0, 0), (TGridDrawState{.gdFixed = true}));
  EXPECT_EQ(state_of(0, 3), (TGridDrawState{.gdFixed = true}));
  EXPECT_EQ(state_of(1, 3), (TGridDrawState{.gdSelected = true, .gdFocused = true}));
  EXPECT_EQ(state_of(2, 3), (TGridDrawState{.gdSelected = true}));
  EXPECT_EQ(state_of(2, 2), TGridDrawState{});
  EXPECT_EQ(drawn.at({2, 2}).rect, (TRect{112, 41, 162, 61}));  // row 2 is the first below the fixed one
}

TEST_F(DrawGridPaintTest, ThePngShowsCellsGridLinesAndTheSelection) {
  grid.FocusCell(1, 1, false);
  TScratchFolder folder;
  const std::string path = folder.File("grid.png");
  TImage image(200, 100);
  grid.PaintTo(image.Canvas(), 0, 0);
  ASSERT_TRUE(image.SaveToPng(path));
  const TBitmap back = ReadPng(path);
  ASSERT_EQ(back.Width(), 200);
  EXPECT_EQ(back.Pixel(120, 50), clRed);                              // drawn by the owner
  EXPECT_EQ(back.Pixel(152, 50), grid.GridLineColor);                // the line right of it
  EXPECT_EQ(back.Pixel(120, 62), grid.GridLineColor);                // the line below it
  EXPECT_EQ(back.Pixel(25, 30), ColorToRGB(grid.FixedColor));        // a row-number cell
  EXPECT_EQ(back.Pixel(75, 30), ColorToRGB(clHighlight));            // the selected cell
  EXPECT_EQ(back.Pixel(75, 50), ColorToRGB(grid.Color));             // a plain cell
}

TEST_F(DrawGridPaintTest, WithoutOwnerDrawingACellShowsItsText) {
  grid.OnDrawCell = nullptr;
  grid.Font.Color = clBlack;
  TImage image(200, 100);
  grid.PaintTo(image.Canvas(), 0, 0);
  TBitmap cell;
  ASSERT_TRUE(CopyCanvasRectToBitmap(image.Canvas(), 102, 42, 50, 20, cell));
  int dark = 0;
  for (int32_t y = 0; y < cell.Height(); ++y)
    for (int32_t x = 0; x < cell.Width(); ++x)
      if (GreenOf(cell.Pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 10);
}

}  // namespace
}  // namespace qm::platform
