// Dispersion-plot cells drawn on their own: uniform plots, hits on one
// pixel, positions past the text's end and cells with no room.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "views/plot_cell.h"
#include "tests/views/plot_colours.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TColor;
using platform::TRect;
using testing::kFrame;
using testing::kSeveralHits;
using testing::kTick;

constexpr TColor kBlank = 0xFFFFFF;
constexpr TRect kPlotCell{10, 10, 110, 30};  // 100 pixels wide

class PlotCellTest : public ::testing::Test {
protected:
  TBitmap Drawn(const TGridCellRec& rec, const TRect& cell = kPlotCell) {
    platform::TImage image(120, 60);
    DrawDispersionPlot(image.Canvas(), cell, rec, looks);
    TBitmap pixels;
    EXPECT_TRUE(platform::CopyCanvasRectToBitmap(image.Canvas(), 0, 0, 120, 60, pixels));
    return pixels;
  }

  static TGridCellRec Plot(std::vector<int64_t> positions, int32_t hits, int32_t span = 0) {
    TGridCellRec rec;
    rec.data_kind = datamodel::TDataKind::PlotData;
    rec.plot_data = std::move(positions);
    rec.plot_hits = hits;
    rec.plot_span = span;
    return rec;
  }

  // The columns of the cell's middle row that show colour.
  std::vector<int32_t> ColumnsOf(const TBitmap& pixels, TColor colour, int32_t y = 20) const {
    std::vector<int32_t> found;
    for (int32_t x = 0; x < pixels.Width(); ++x)
      if (pixels.Pixel(x, y) == colour) found.push_back(x);
    return found;
  }

  TPlotCellLooks looks{.features = {.tick = kTick, .several_hits = kSeveralHits, .division = 0xC0C0C0,
                                    .frame = kFrame, .divisions = 0},
                       .uniform = false,
                       .division_lines = false,
                       .lines_per_row = 1};
};

TEST_F(PlotCellTest, TicksStandAtTheirShareOfTheWidth) {
  const TBitmap pixels = Drawn(Plot({25, 50}, 100));
  EXPECT_EQ(ColumnsOf(pixels, kTick), (std::vector<int32_t>{35, 60}));
  EXPECT_EQ(ColumnsOf(pixels, kFrame), (std::vector<int32_t>{10, 109}));
}

TEST_F(PlotCellTest, HitsOnOnePixelGiveOneTickInTheSeveralHitsColour) {
  const TBitmap pixels = Drawn(Plot({40, 40, 40, 70}, 100));
  EXPECT_EQ(ColumnsOf(pixels, kSeveralHits), (std::vector<int32_t>{50}));
  EXPECT_EQ(ColumnsOf(pixels, kTick), (std::vector<int32_t>{80}));
  // The tick never leaves its cell, however many hits it stands for.
  EXPECT_EQ(pixels.Pixel(50, 9), kBlank);
  EXPECT_EQ(pixels.Pixel(50, 30), kBlank);
}

TEST_F(PlotCellTest, UniformPlotsScaleEveryTextToTheLongest) {
  looks.uniform = true;
  // The longest text ends at the right edge.
  EXPECT_EQ(ColumnsOf(Drawn(Plot({100}, 200, 200)), kFrame), (std::vector<int32_t>{10, 109}));
  // A text half as long ends half-way, and its ticks keep the longest
  // text's scale: position 50 of 200 is a quarter of the way.
  const TBitmap half = Drawn(Plot({50}, 100, 200));
  EXPECT_EQ(ColumnsOf(half, kFrame), (std::vector<int32_t>{10, 60}));
  EXPECT_EQ(ColumnsOf(half, kTick), (std::vector<int32_t>{35}));
}

TEST_F(PlotCellTest, DivisionLinesSplitTheTextsLength) {
  looks.division_lines = true;
  looks.features.divisions = 4;
  EXPECT_EQ(ColumnsOf(Drawn(Plot({0}, 100)), 0xC0C0C0), (std::vector<int32_t>{35, 60, 85}));
}

// A hit halfway through the text stands on the middle division, on a cell
// whose width is odd: 51 * 21 / 42 is 25.5 exactly, though 21 times the
// scale 51 / 42 falls short of it.
TEST_F(PlotCellTest, AHitHalfwayStandsOnTheMiddleDivision) {
  looks.division_lines = true;
  looks.features.divisions = 2;
  const TBitmap pixels = Drawn(Plot({21}, 42), {10, 10, 61, 30});
  EXPECT_EQ(ColumnsOf(pixels, kTick), (std::vector<int32_t>{36}));
}

TEST_F(PlotCellTest, PositionsPastTheTextsEndStayInTheCell) {
  const TBitmap pixels = Drawn(Plot({500}, 100));
  EXPECT_EQ(ColumnsOf(pixels, kTick), (std::vector<int32_t>{109}));
}

TEST_F(PlotCellTest, WithSeveralLinesPerRowThePlotTakesOneLineInTheMiddle) {
  looks.lines_per_row = 2;
  const TBitmap pixels = Drawn(Plot({50}, 100), TRect{10, 10, 110, 50});
  EXPECT_EQ(pixels.Pixel(60, 30), kTick);
  EXPECT_EQ(pixels.Pixel(60, 12), kBlank);
  EXPECT_EQ(pixels.Pixel(60, 47), kBlank);
}

TEST_F(PlotCellTest, NothingIsDrawnWithoutHitsPositionsOrRoom) {
  looks.lines_per_row = 0;  // counts as one line
  const struct {
    const char* name;
    TGridCellRec rec;
    TRect cell;
  } cases[] = {
      {"no positions", Plot({}, 100), kPlotCell},
      {"no hits", Plot({5}, 0), kPlotCell},
      {"no width", Plot({5}, 100), TRect{10, 10, 10, 30}},
      {"no height", Plot({5}, 100), TRect{10, 10, 110, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TBitmap pixels = Drawn(c.rec, c.cell);
    EXPECT_TRUE(ColumnsOf(pixels, kFrame).empty());
    EXPECT_TRUE(ColumnsOf(pixels, kTick).empty());
  }
  EXPECT_EQ(ColumnsOf(Drawn(Plot({50}, -100)), kTick), (std::vector<int32_t>{60}));  // hits count by size
}

}  // namespace
}  // namespace qm::views
