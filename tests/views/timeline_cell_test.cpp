// Time-line plot cells drawn on their own: period labels, word bars,
// the lines of words and hits, and time lines with too few periods.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "views/timeline_cell.h"
#include "tests/views/julian_dates.h"
#include "tests/views/plot_colours.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TColor;
using platform::TRect;
using testing::JulianOf;
using testing::kFrame;

// A grey of its own, so that a division cannot be taken for the frame.
constexpr TColor kTimelineDivision = 0x808080;
constexpr TRect kTimelineCell{0, 0, 150, 90};  // three lines of 30 pixels

// The record describes three years from May 2020. Its totals and maxima are set by hand and have
// to agree with per_period: 2 + 6 + 2 = 10 hits and 100 + 150 + 50 = 300 words.
class TimeLineCellTest : public ::testing::Test {
protected:
  TimeLineCellTest() {
    rec.data_kind = datamodel::TDataKind::TimeLine;
    concordance::TTimeLineDataRec& t = rec.timeline;
    t.basis = static_cast<uint8_t>(platform::TTimeLinePlotbase::Year);
    t.start = JulianOf(2020, 5, 17);
    t.periods = 3;
    t.hits = 10;
    t.words = 300;
    t.max_hits = 6;
    t.max_words = 150;
    // Hits first, then words, for each period.
    t.per_period = {{2, 100}, {6, 150}, {2, 50}};
  }

  // Draws the record as it stands on a new image, so a test may change rec between two calls.
  TBitmap Drawn() {
    platform::TImage image(kTimelineCell.Width(), kTimelineCell.Height());
    DrawTimeLinePlot(image.Canvas(), kTimelineCell, rec, looks);
    TBitmap pixels;
    // An ASSERT would not compile here, since the function returns a value.
    EXPECT_TRUE(
        platform::CopyCanvasRectToBitmap(image.Canvas(), 0, 0, kTimelineCell.Width(), kTimelineCell.Height(), pixels));
    return pixels;
  }

  // Accepts the colour one pixel off in any direction, so the exact rounding of dots and slanted
  // lines does not matter.
  bool ColourNear(const TBitmap& pixels, int32_t x, int32_t y, TColor colour) const {
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if (pixels.Pixel(x + dx, y + dy) == colour) return true;
    return false;
  }

  TGridCellRec rec;
  TPlotCellLooks looks{.features = {.division = kTimelineDivision, .frame = kFrame}, .lines_per_row = 3};
};

TEST_F(TimeLineCellTest, PeriodsAreLabelledByTheDateTheyStartOn) {
  EXPECT_EQ(JulianDateStrFromTimelineData(rec.timeline, 1), u"2020");
  // Periods count from one, so the third is two years after 2020.
  EXPECT_EQ(JulianDateStrFromTimelineData(rec.timeline, 3), u"2022");
  rec.timeline.basis = static_cast<uint8_t>(platform::TTimeLinePlotbase::Month);
  // May 2020 is period 1, which makes December period 8 and January of the next year period 9.
  EXPECT_EQ(JulianDateStrFromTimelineData(rec.timeline, 9), u"2021-01");
}

TEST_F(TimeLineCellTest, EachPeriodHasItsColumnBarAndPoints) {
  const TBitmap pixels = Drawn();
  // Three periods share 150 pixels, 50 each, so the first ends at x = 49.
  EXPECT_EQ(pixels.Pixel(49, 85), kTimelineDivision);   // the end of the first period
  EXPECT_EQ(pixels.Pixel(149, 85), kFrame);     // the end of the last
  EXPECT_EQ(pixels.Pixel(10, 85), kTimeLineSilver);   // 100 of 150 words: 20 of 30 pixels
  // The bar of 20 pixels covers y = 70 to 89, so 65 lies above it. The 10 pixels of the third
  // period start at 80, above which 75 is checked in the same way.
  EXPECT_NE(pixels.Pixel(10, 65), kTimeLineSilver);
  EXPECT_EQ(pixels.Pixel(110, 85), kTimeLineSilver);  // 50 words: 10 pixels
  EXPECT_NE(pixels.Pixel(110, 75), kTimeLineSilver);
  EXPECT_EQ(pixels.Pixel(5, 89), platform::clBlack);  // the bottom guide line
  // The dot stands in the middle of its column. Hits use 60 pixels of height, twice what the bars
  // have: 2 / 6 * 60 = 20.
  EXPECT_TRUE(ColourNear(pixels, 25, 69, kTimeLineHitsDot));  // 2 of 6 hits: 20 pixels up
  // The line runs from (25, 69) to (75, 29), and its middle is (50, 49).
  EXPECT_TRUE(ColourNear(pixels, 50, 49, kTimeLineHitsLine));  // half-way up to the second period's 6
}

TEST_F(TimeLineCellTest, MorePeriodsThanItHoldsDrawsTheOnesItHas) {
  // The record now claims five periods while per_period still has three.
  rec.timeline.periods = 5;
  const TBitmap pixels = Drawn();
  EXPECT_EQ(pixels.Pixel(149, 85), kFrame);
}

TEST_F(TimeLineCellTest, NothingIsDrawnWithoutPeriodsOrHits) {
  const auto blank = [this]() {
    const TBitmap pixels = Drawn();
    for (int32_t y = 0; y < pixels.Height(); ++y)
      for (int32_t x = 0; x < pixels.Width(); ++x)
        if (pixels.Pixel(x, y) != platform::clWhite) return false;
    return true;
  };
  // The record is put back before each change, so that every blank picture has a single cause.
  TGridCellRec full = rec;
  rec.timeline.hits = 0;
  EXPECT_TRUE(blank());
  rec = full;
  rec.timeline.periods = 0;
  EXPECT_TRUE(blank());
  rec = full;
  // Here periods still says 3 and only the entries are gone.
  rec.timeline.per_period.clear();
  EXPECT_TRUE(blank());
}

}  // namespace
}  // namespace qm::views
