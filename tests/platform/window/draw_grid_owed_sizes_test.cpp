// Sizes the grid owes until they are read: each sequence of changes leaves
// the same widths, heights and view as sizing at once would have, and the
// measures run only when a size is read, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/window/draw_grid.h"
#include "tests/platform/window/grid_fixture.h"

namespace qm::platform {
namespace {

// A step of a case, done on a grid that owes its measured sizes or on one
// that sizes at once as the grid did before it could owe them.
using TSizingStep = std::function<void(TDrawGrid& grid, bool owing, int& measures)>;

// Makes a column at least this wide: for a least of 70 a column of 50 grows to 70, for a least of
// 30 it stays at 50. A width of 0 means hidden and is left alone. The branch that sizes at once
// spells out the result that the owed widening has to match.
TSizingStep Widen(int32_t col, int32_t least) {
  return [=](TDrawGrid& grid, bool owing, int& measures) {
    if (owing) {
      // The comma expression counts the run and then returns the width. The callback keeps a
      // reference to the test's counter, so the counter must still exist whenever the grid may
      // read a size.
      grid.WidenColumnWhenRead(col, [least, &measures] { return ++measures, least; });
    } else if (grid.ColWidths(col) != 0 && grid.ColWidths(col) < least) {
      grid.SetColWidths(col, least);
    }
  };
}

// Gives all rows one height and the first heading_rows rows another: SizeRows(30, 10, 2) makes
// rows 0 and 1 10 high and the rest 30.
TSizingStep SizeRows(int32_t row, int32_t heading, int32_t heading_rows) {
  return [=](TDrawGrid& grid, bool owing, int& measures) {
    const TMeasuredRowHeights heights{.row = row, .heading = heading};
    if (owing) {
      grid.SetRowHeightsWhenRead([heights, &measures] { return ++measures, heights; }, heading_rows);
      return;
    }
    // The default comes first, as a default set afterwards would replace the heading heights.
    grid.SetDefaultRowHeight(heights.row);
    for (int32_t r = 0; r < heading_rows; ++r) grid.SetRowHeights(r, heights.heading);
  };
}

// Does the same on both grids and counts nothing itself, so any measuring during such a step comes
// from sizes that earlier steps left owed.
TSizingStep Then(std::function<void(TDrawGrid&)> change) {
  return [change](TDrawGrid& grid, bool, int&) { change(grid); };
}

// Every size and the view, read.
std::string ShapeOf(const TDrawGrid& grid) {
  // Reading the sizes is what makes a grid settle those it owes. One string holds everything, so a
  // mismatch shows the whole state of both grids.
  std::string shape = "top " + std::to_string(grid.TopRow()) + " left " + std::to_string(grid.LeftCol()) + "; widths";
  for (int32_t col = 0; col < grid.ColCount(); ++col) shape += " " + std::to_string(grid.ColWidths(col));
  shape += "; heights";
  for (int32_t row = 0; row < grid.RowCount(); ++row) shape += " " + std::to_string(grid.RowHeights(row));
  return shape + "; default " + std::to_string(grid.DefaultRowHeight());
}

TEST(DrawGridOwedSizesTest, OwedSizesReadAsSizesSetAtOnceAndAreMeasuredOnlyWhenRead) {
  struct TCase {
    const char* name;
    std::vector<TSizingStep> steps;
    // Whether a step itself had to read what was owed.
    bool measured_by_the_steps;
  };
  const auto scroll_to = [](int32_t row) { return Then([row](TDrawGrid& g) { g.SetTopRow(row); }); };
  const TCase cases[] = {
      {"columns widened, a narrower least kept", {Widen(2, 70), Widen(3, 30), Widen(3, 45)}, false},
      {"a width set later replaces the widening", {Widen(2, 70), Then([](TDrawGrid& g) { g.SetColWidths(2, 40); })},
       false},
      {"a hidden column stays hidden", {Then([](TDrawGrid& g) { g.SetColWidths(2, 0); }), Widen(2, 70)}, false},
      {"the widening moves with its column",
       {Widen(1, 90), Then([](TDrawGrid& g) { g.MoveColumn(1, 3); }), Widen(1, 60),
        Then([](TDrawGrid& g) { g.ResetColumnOrder(); })},
       false},
      {"a column that goes takes its widening",
       {Widen(4, 90), Then([](TDrawGrid& g) { g.SetColCount(4); }), Then([](TDrawGrid& g) { g.SetColCount(5); })},
       false},
      {"a new default width replaces the widening",
       {Widen(2, 90), Then([](TDrawGrid& g) { g.SetDefaultColWidth(30); })}, false},
      {"rows and heading rows sized", {SizeRows(25, 44, 1)}, false},
      {"the later sizing replaces the earlier", {SizeRows(25, 44, 1), SizeRows(30, 10, 2)}, false},
      {"heading rows that go lose their height",
       {SizeRows(25, 44, 2), Then([](TDrawGrid& g) { g.SetRowCount(1); }),
        Then([](TDrawGrid& g) { g.SetRowCount(20); })},
       false},
      {"a height set later is kept", {SizeRows(25, 44, 1), Then([](TDrawGrid& g) { g.SetRowHeights(5, 60); })}, true},
      {"a new default height replaces what is owed",
       {SizeRows(25, 44, 1), Then([](TDrawGrid& g) { g.SetDefaultRowHeight(18); })}, false},
      {"moving about the first rows and columns reads no size",
       {SizeRows(25, 44, 1), Widen(1, 90), Then([](TDrawGrid& g) { g.FocusCell(1, 1, false); }), scroll_to(0),
        Then([](TDrawGrid& g) { g.SetFixedRows(2); })},
       false},
      {"a cell out of view is scrolled to with the heights owed",
       {SizeRows(25, 44, 1), Then([](TDrawGrid& g) { g.FocusCell(1, 9, false); })}, true},
      {"a scrolled view is kept inside with the new heights", {scroll_to(17), SizeRows(40, 44, 1)}, true},
      // Kept inside before the heading row takes its own height.
      {"a view scrolled to its end", {SizeRows(50, 50, 1), scroll_to(19), SizeRows(40, 5, 1)}, true},
      {"a scrolled view and fewer fixed rows", {SizeRows(10, 44, 2), scroll_to(4), Then([](TDrawGrid& g) {
                                                  // The scrolled view makes the difference: these
                                                  // steps read the heights, whereas SetFixedRows(2) in
                                                  // the case near the first rows reads none.
                                                  g.SetFixedRows(0);
                                                })},
       true},
  };
  for (const TCase& c : cases) {
    TDrawGrid at_once;
    TDrawGrid owing;
    testing::ShapeTestGrid(at_once);
    testing::ShapeTestGrid(owing);
    int unused = 0;
    int measures = 0;
    for (const TSizingStep& step : c.steps) {
      // The grid sized at once never touches its counter; it is there because both grids run the
      // same step.
      step(at_once, false, unused);
      step(owing, true, measures);
    }
    // Has to come before the shapes are compared, since ShapeOf reads every size and would itself
    // run the measures.
    EXPECT_EQ(measures > 0, c.measured_by_the_steps) << c.name;
    EXPECT_EQ(ShapeOf(owing), ShapeOf(at_once)) << c.name;
    const int read = measures;
    ShapeOf(owing);
    // The second reading must find the sizes already settled and leave the counter where it was.
    EXPECT_EQ(measures, read) << c.name << ": measured once";
  }
}

TEST(DrawGridOwedSizesTest, PaintingAndHitTestingMeasureFirst) {
  TDrawGrid grid;
  testing::ShapeTestGrid(grid);
  int measures = 0;
  grid.SetRowHeightsWhenRead([&measures] { return ++measures, TMeasuredRowHeights{.row = 30, .heading = 40}; }, 1);
  grid.WidenColumnWhenRead(1, [&measures] { return ++measures, 80; });
  EXPECT_EQ(measures, 0);
  EXPECT_TRUE(grid.NeedsPainting());
  // The answer depends on the owed heights: under a heading of 40, y 45 falls in row 1, while with
  // the earlier rows of 20 it would fall in row 2.
  EXPECT_EQ(grid.MouseToCell(60, 45), (TGridCoord{1, 1}));
  EXPECT_EQ(measures, 2);
  // Each cell begins one line's width after the one before: 50 + 1 = 51 and 40 + 1 = 41, then 51 +
  // 80 = 131 and 41 + 30 = 71.
  EXPECT_EQ(grid.CellRect(1, 1), (TRect{51, 41, 131, 71}));

  int painted = 0;
  // A counter of its own, because the two earlier sizes are settled and painting should measure
  // just this column, which lies within the image.
  grid.WidenColumnWhenRead(2, [&painted] { return ++painted, 70; });
  TImage image(200, 100);
  grid.PaintTo(image.Canvas(), 0, 0);
  EXPECT_EQ(painted, 1);
}

}  // namespace
}  // namespace qm::platform
