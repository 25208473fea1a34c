// Grid cell appearance to workbook formats: palette colours (nearest, ties,
// free entries taken over), rotation angles, fills, fonts, and borders
// carried to the neighbouring cells.
#include "gridxls/grid_appearance.h"

#include <gtest/gtest.h>

#include "gridxls/gv_memory_grid.h"
#include "gridxls/palette_record.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {
namespace {

// Converts grid looks to workbook formats against a new one-sheet workbook and grids held in
// memory. A colour chooser built on the workbook turns grid colours into palette indexes, and the
// appearance and border functions write those indexes into a format. Border export also shares a
// row memory between calls, so cells have to be visited from left to right and from top to bottom
// for a neighbour to receive its shared edge.
constexpr TGvColor kGridRed = 0x0000FF;  // red in the low byte

class GridAppearanceTest : public ::testing::Test {
 protected:
  // Runs before each test on a new file object, so a palette entry replaced in one test is not
  // seen by the next.
  void SetUp() override {
    file.Connect();
    file.NewFile(1);
  }

  TGxXLSFile file;
};

TEST_F(GridAppearanceTest, StandardPaletteGivesTheNearestColourAndTheLowerIndexOnATie) {
  TGridColourChooser colours(file, {});
  // The chooser counts palette entries from 1 and StandardPalette counts from 0, hence the - 1
  // here and in the checks below.
  EXPECT_EQ(StandardPalette(colours.NearestColorIndex(kGridRed) - 1), kGridRed);
  // A dark grey is nearest to black, the first entry.
  EXPECT_EQ(colours.NearestColorIndex(0x101010), 1);
  // 0x000080 is palette colour 11 and again colour 25: the first wins.
  EXPECT_EQ(colours.NearestColorIndex(StandardPalette(10)), 11);
}

TEST_F(GridAppearanceTest, FreePaletteLetsAnExactColourTakeOverTheNearestUnusedEntry) {
  const TGvColor odd = 0x123456;
  TGridColourChooser standard(file, {});
  const int32_t nearest = standard.NearestColorIndex(odd);
  // One element longer than the palette because it is indexed by the 1-based colour index; element
  // 0 stands for no entry. Marking the nearest entry as used forces the chooser to give up a
  // different one.
  BooleanArray used(StandardPaletteCount + 1, false);
  used[static_cast<std::size_t>(nearest)] = true;
  TGridColourChooser free(file, used);
  const int32_t taken = free.NearestColorIndex(odd);
  EXPECT_NE(taken, nearest);
  // Entries 1 and 2 must not be taken over, even though they are not marked as used.
  EXPECT_GT(taken, 2);
  EXPECT_EQ(file.GetColorPalette(static_cast<uint8_t>(taken)), odd);
  // The second lookup has to match the changed entry. Taking over another one for the same colour
  // would use up the palette.
  EXPECT_EQ(free.NearestColorIndex(odd), taken) << "the same colour again finds its entry";
}

// The workbook stores 0 to 90 for upward angles and 90 plus the angle for downward ones. 300 is 60
// degrees down and becomes 150, 359 is 1 degree down and becomes 91, and 405 loses a full turn to
// give 45. Upside-down text at 180 has no stored value, so the result is empty.
TEST(GridRotationTest, AnglesMapToTheWorkbooksRotation) {
  const struct {
    int32_t angle;
    std::optional<uint8_t> rotation;
  } cases[] = {{45, 45}, {0, 0}, {90, 90}, {-90, 180}, {180, std::nullopt}, {300, 150},
               {270, 180}, {359, 91}, {-360, 90}, {405, 45}};
  for (const auto& c : cases) EXPECT_EQ(RotationOfAngle(c.angle), c.rotation) << c.angle;
}

TEST_F(GridAppearanceTest, FontFillAlignmentAndStyleFollowTheGrid) {
  TGvMemoryGrid grid(3, 3);
  TGvMemoryCell& cell = grid.Cell(1, 1);
  // A height of -16 pixels at 96 dots per inch is 12 points, which the format holds as 240
  // twentieths of a point.
  cell.Font = {u"Courier New", -16, 96, kGridRed, {true, false, true, false}};
  cell.HAlignment = TGvHAlignment::Right;
  TRowBorderArray memory(5);
  TGridColourChooser colours(file, {});

  TGxFormat F;
  // The format starts with settings that differ from the grid's. Italic must be cleared because
  // the grid font can express it, and the old fill must give way to no fill.
  F.Font.Style = TGxFontStyle::flsSuperscript | TGxFontStyle::flsItalic;
  F.FillPattern = {2, 5, 0};
  ApplyGridAppearance(grid, {1, 1, 0}, false, F, colours, memory);
  EXPECT_EQ(F.Font.Name, u"Courier New");
  EXPECT_EQ(F.Font.Size20, 240);
  EXPECT_EQ(StandardPalette(F.Font.ColorIndex - 1), kGridRed);
  EXPECT_TRUE(HasStyle(F.Font.Style, TGxFontStyle::flsBold));
  EXPECT_FALSE(HasStyle(F.Font.Style, TGxFontStyle::flsItalic));
  EXPECT_TRUE(HasStyle(F.Font.Style, TGxFontStyle::flsSuperscript)) << "styles the grid has not are kept";
  EXPECT_EQ(F.Font.Underline, TGxUnderline::fu_Single);
  EXPECT_EQ(F.FillPattern.Pattern, 1) << "a white cell has no fill";
  EXPECT_EQ(F.HAlignment, THGxAlignment::fha_right);

  grid.SetColors(1, 1, 0x00FFFF);
  ApplyGridAppearance(grid, {1, 1, 0}, false, F, colours, memory);
  EXPECT_EQ(F.FillPattern.Pattern, 2);
  EXPECT_EQ(StandardPalette(F.FillPattern.FgColorIndex - 1), 0x00FFFFu);
  // A fixed cell without its own looks takes the fixed colour.
  ApplyGridAppearance(grid, {0, 1, 0}, false, F, colours, memory);
  EXPECT_EQ(F.FillPattern.Pattern, 2);
}

TEST_F(GridAppearanceTest, BordersCarryDownAndAcross) {
  TGvMemoryGrid grid(4, 6);
  grid.Cell(2, 3).Borders = cbBottom | cbRight;
  grid.Cell(2, 3).BorderPen = {kGridRed};
  // Holds one row's borders by column, with two elements more than the grid has columns.
  TRowBorderArray memory(static_cast<std::size_t>(grid.GetColCountEx() + 2));
  TGridColourChooser colours(file, {});

  TGxFormat own, right, below;
  // The cell that owns the borders must be exported first: its right edge is then in the memory
  // for the next column and its bottom edge for the next row. The two neighbours have no borders
  // of their own, so what they show comes from the memory.
  ExportCellBorders(grid, {2, 3, 0}, false, own, colours, memory);
  ExportCellBorders(grid, {3, 3, 0}, false, right, colours, memory);
  ExportCellBorders(grid, {2, 4, 0}, false, below, colours, memory);
  EXPECT_EQ(own.Borders.Bottom.Style, TGxBorderStyle::fbs_Thin);
  EXPECT_EQ(own.Borders.Right.Style, TGxBorderStyle::fbs_Thin);
  // Compares the whole side, so the pen colour has to be carried over along with the line style.
  EXPECT_EQ(right.Borders.Left, own.Borders.Right);
  EXPECT_EQ(below.Borders.Top, own.Borders.Bottom);
  EXPECT_EQ(StandardPalette(below.Borders.Top.ColorIndex - 1), kGridRed);
}

// Reports a grid line width of 0, which is how the border export learns that the grid draws no
// lines.
class NoGridLines : public TGvMemoryGrid {
 public:
  using TGvMemoryGrid::TGvMemoryGrid;
  int32_t GetGridLineWidth() const override { return 0; }
};

TEST_F(GridAppearanceTest, HardBordersComeFromGridLinesOnlyWhenTheGridDrawsThem) {
  TGvMemoryGrid lined(3, 3);
  NoGridLines plain(3, 3);
  TGridColourChooser colours(file, {});
  TRowBorderArray memory(5);
  TGxFormat F;
  // The argument true asks for borders made from grid lines. With no lines drawn the format must
  // keep its default borders.
  ExportCellBorders(plain, {1, 1, 0}, true, F, colours, memory);
  EXPECT_EQ(F.Borders, TGxBorders{});
  ExportCellBorders(lined, {1, 1, 0}, true, F, colours, memory);
  for (const TGxOneBorder& side : {F.Borders.Top, F.Borders.Left, F.Borders.Right, F.Borders.Bottom})
    EXPECT_EQ(side.Style, TGxBorderStyle::fbs_Thin);
}

}  // namespace
}  // namespace qm::gridxls
