// The pixels of graded fills and triangles on a picture.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "tests/views/picture_pixels.h"
#include "views/drawing_routines.h"

namespace qm::views {
namespace {

using platform::TBitmap;
using platform::TColor;
using testing::kBlue;
using testing::kRed;


// Repeats the level in all three colour bytes: 13 becomes 0x0D0D0D. The level must lie between 0
// and 255.
TColor Grey(int32_t level) { return static_cast<TColor>(level * 0x010101); }

class DrawingRoutinesTest : public ::testing::Test {
protected:
  platform::TImage image{40, 30};
  platform::TCanvas& canvas = image.Canvas();

  TBitmap Snapshot() { return testing::PixelsOf(image); }
};

TEST_F(DrawingRoutinesTest, FiftyBandsOverTwentyPixelsBecomeNineteen) {
  // Twenty columns have nineteen steps between them, so column i gets i x 255 / 19, and the last
  // column reaches the end colour exactly.
  GradientFillRect(canvas, platform::clBlack, platform::clWhite, true, {0, 0, 20, 10}, 50);
  const TBitmap b = Snapshot();
  EXPECT_EQ(b.Pixel(0, 5), Grey(0));
  EXPECT_EQ(b.Pixel(1, 5), Grey(13));    // 255 / 19, rounded
  EXPECT_EQ(b.Pixel(10, 5), Grey(134));  // 10 x 255 / 19, rounded
  EXPECT_EQ(b.Pixel(19, 9), Grey(255));
  EXPECT_EQ(b.Pixel(20, 5), platform::clWhite);  // untouched beyond the rectangle
  EXPECT_EQ(b.Pixel(5, 10), platform::clWhite);
}

TEST_F(DrawingRoutinesTest, VerticalBandsRunTopToBottomEachColourPartWithItsOwnStep) {
  // Ten steps over eleven rows: the high byte rises by 1 a row and the middle byte by 2, so row 5
  // has 0x05 and 0x0A.
  GradientFillRect(canvas, 0x000000, 0x0A1400, false, {0, 0, 40, 11}, 10);
  const TBitmap b = Snapshot();
  EXPECT_EQ(b.Pixel(30, 0), 0x000000u);
  EXPECT_EQ(b.Pixel(30, 5), 0x050A00u);
  EXPECT_EQ(b.Pixel(0, 10), 0x0A1400u);
}

TEST_F(DrawingRoutinesTest, OnePixelWideGradientIsOneBand) {
  GradientFillRect(canvas, kRed, kBlue, true, {3, 0, 4, 10}, 50);
  const TBitmap b = Snapshot();
  // One band: its two ends both cover the single column; the far end wins.
  EXPECT_EQ(b.Pixel(3, 4), kBlue);
  EXPECT_EQ(b.Pixel(4, 4), platform::clWhite);
}

TEST_F(DrawingRoutinesTest, GradientWithoutAColourOrHeight) {
  // With clNone at one end, the rectangle is filled plainly in the other colour, whichever end is
  // missing.
  GradientFillRect(canvas, clNone, kRed, true, {0, 0, 10, 10}, 5);
  GradientFillRect(canvas, kBlue, clNone, true, {10, 0, 20, 10}, 5);
  GradientFillRect(canvas, kRed, kBlue, true, {20, 5, 30, 5}, 5);   // no height: nothing
  // Both colours are the same, so the test shows that the area is filled, not which way the
  // gradient runs.
  GradientFillRect(canvas, kRed, kRed, false, {30, 20, 40, 10}, 5);  // reversed: top and bottom swapped
  const TBitmap b = Snapshot();
  EXPECT_EQ(b.Pixel(5, 5), kRed);
  EXPECT_EQ(b.Pixel(15, 5), kBlue);
  EXPECT_EQ(b.Pixel(25, 5), platform::clWhite);
  EXPECT_EQ(b.Pixel(35, 15), kRed);
}

TEST_F(DrawingRoutinesTest, TrianglePointingDownIsOutlinedInItsColourAndFilledWithTheBrush) {
  // The fill comes from the brush the caller has set, while the colour argument goes to the pen
  // and stays there after the call.
  canvas.Brush.Color = kBlue;
  // Pointing down, the given point is the middle of the base: the corners lie five columns either
  // side of 20, and the tip ten rows lower.
  DrawTriangle(canvas, kRed, {20, 10}, 10, 10, true);
  const TBitmap b = Snapshot();
  EXPECT_EQ(canvas.Pen.Color, kRed);
  EXPECT_EQ(b.Pixel(15, 10), kRed);  // base corners
  EXPECT_EQ(b.Pixel(25, 10), kRed);
  EXPECT_EQ(b.Pixel(20, 20), kRed);  // tip
  EXPECT_EQ(b.Pixel(20, 13), kBlue);
  EXPECT_EQ(b.Pixel(20, 9), platform::clWhite);
  EXPECT_EQ(b.Pixel(20, 21), platform::clWhite);
  // Inside the bounding box but outside the sloping side: two rows above the tip only columns 19
  // to 21 belong to the triangle.
  EXPECT_EQ(b.Pixel(15, 18), platform::clWhite);
}

TEST_F(DrawingRoutinesTest, TrianglePointingUpHasItsTipAtThePoint) {
  canvas.Brush.Color = kBlue;
  // The first number is the height and the second the width: the base lies at row 5 + 10 = 15 and
  // runs from column 15 to 25.
  DrawTriangle(canvas, kRed, {20, 5}, 10, 11, false);
  const TBitmap b = Snapshot();
  EXPECT_EQ(b.Pixel(20, 5), kRed);
  EXPECT_EQ(b.Pixel(15, 15), kRed);  // half of 11 is 5
  EXPECT_EQ(b.Pixel(25, 15), kRed);
  EXPECT_EQ(b.Pixel(20, 12), kBlue);
  EXPECT_EQ(b.Pixel(20, 4), platform::clWhite);
  EXPECT_EQ(b.Pixel(20, 16), platform::clWhite);
}

TEST_F(DrawingRoutinesTest, TriangleWithAClearBrushIsOnlyOutlined) {
  // The outline is drawn by the pen, so a clear brush leaves just the inside unpainted.
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  DrawTriangle(canvas, kRed, {20, 10}, 10, 10, true);
  EXPECT_EQ(Snapshot().Pixel(20, 13), platform::clWhite);
}

}  // namespace
}  // namespace qm::views
