// Drawing on a picture: the pixels shapes cover, clipping, text size,
// styles and turning, saving and restoring pixels through bitmaps, and the
// fonts' configuration read before the first picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/image.h"
#include "tests/platform/ui/ui_test_files.h"
#include "tests/test_program_again.h"

namespace qm::platform {
namespace {

using testing::CountPixelsOtherThan;

// The tests draw on a picture's canvas, copy an area of it into a bitmap, and look at the bitmap's
// pixels. Checks of single pixels fix where an edge lies, and counts of pixels unlike the
// background catch stray drawing elsewhere. The canvas keeps its pen, brush, font and clip between
// calls, so these are set before the drawing that depends on them. Text is checked against sizes
// measured in the same test, because the fonts installed differ between machines.
constexpr TColor kPen = 0x0000FF;
constexpr TColor kFill = 0x00FF00;

class CanvasTest : public ::testing::Test {
protected:
  TImage image{40, 30};
  // This refers into image, so image has to stay declared before it: members are initialised in
  // the order of declaration.
  TCanvas& canvas = image.Canvas();

  // The bitmap is a copy, so drawing done after the call doesn't show in it.
  TBitmap Snapshot() {
    TBitmap all;
    EXPECT_TRUE(CopyCanvasRectToBitmap(canvas, 0, 0, image.Width(), image.Height(), all));
    return all;
  }
};

TEST_F(CanvasTest, PictureStartsWhiteAtScreenResolution) {
  EXPECT_EQ(CountPixelsOtherThan(Snapshot(), clWhite), 0);
  EXPECT_EQ(GetDeviceCaps(canvas, TDeviceCap::LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(canvas, TDeviceCap::LOGPIXELSY), 96);
}

TEST_F(CanvasTest, RectangleOutlinesItsOuterPixelsAndFillsTheRest) {
  canvas.Pen.Color = kPen;
  canvas.Brush.Color = kFill;
  // The numbers are left, top, right and bottom. Columns 2 to 11 and rows 3 to 8 are covered,
  // outline included, which makes the 10 x 6 pixels counted below.
  canvas.Rectangle({2, 3, 12, 9});
  const TBitmap all = Snapshot();
  EXPECT_EQ(all.Pixel(2, 3), kPen);
  EXPECT_EQ(all.Pixel(11, 8), kPen);
  EXPECT_EQ(all.Pixel(6, 5), kFill);
  EXPECT_EQ(all.Pixel(12, 5), clWhite) << "Right is outside the rectangle";
  EXPECT_EQ(all.Pixel(6, 9), clWhite) << "Bottom is outside the rectangle";
  EXPECT_EQ(CountPixelsOtherThan(all, clWhite), 10 * 6);
}

TEST_F(CanvasTest, ClearBrushLeavesTheInside) {
  canvas.Brush.Color = kFill;
  // The ground is filled first so that a shape wrongly painting its inside, even in white, would
  // change the pixel at the centre.
  canvas.FillRect({0, 0, 40, 30});
  canvas.Pen.Color = kPen;
  canvas.Brush.Style = TBrushStyle::bsClear;
  for (const TRect r : {TRect{2, 2, 20, 20}}) {
    canvas.RoundRect(r, 8, 8);
    canvas.Ellipse(r);
  }
  EXPECT_EQ(Snapshot().Pixel(11, 11), kFill);
}

TEST_F(CanvasTest, TriangleIsFilledAndOutlined) {
  canvas.Pen.Color = kPen;
  canvas.Brush.Color = kFill;
  // The slanted edge runs along x + y = 22. Pixel (6, 6) adds up to 12 and lies inside, while (16,
  // 16) adds up to 32 and lies beyond it.
  canvas.Polygon({{2, 2}, {20, 2}, {2, 20}});
  const TBitmap all = Snapshot();
  EXPECT_EQ(all.Pixel(2, 2), kPen);
  EXPECT_EQ(all.Pixel(10, 2), kPen) << "upright edges lie on whole pixels";
  EXPECT_EQ(all.Pixel(2, 10), kPen);
  EXPECT_EQ(all.Pixel(6, 6), kFill);
  EXPECT_EQ(all.Pixel(16, 16), clWhite) << "beyond the slanted edge";
  EXPECT_EQ(all.Pixel(21, 2), clWhite);
  // Half of the 19 x 19 square, give or take the slanted edge's pixels.
  EXPECT_NEAR(CountPixelsOtherThan(all, clWhite), 19 * 19 / 2, 19);
}

TEST_F(CanvasTest, DrawingOutsideTheClipLeavesThePixels) {
  canvas.Brush.Color = kFill;
  // The clip also leaves out its right and bottom, so columns and rows 10 to 19 remain: 100
  // pixels, however much the three calls below try to cover.
  canvas.SetClipRect({10, 10, 20, 20});
  canvas.FillRect({0, 0, 40, 30});
  canvas.Rectangle({0, 0, 40, 30});
  canvas.TextOut(0, 0, u"MMMMMMMM");
  const TBitmap clipped = Snapshot();
  EXPECT_EQ(CountPixelsOtherThan(clipped, clWhite), 10 * 10);
  EXPECT_EQ(clipped.Pixel(19, 19), kFill);
  EXPECT_EQ(clipped.Pixel(9, 15), clWhite);
  EXPECT_EQ(clipped.Pixel(20, 15), clWhite);

  canvas.ClearClipRect();
  canvas.FillRect({0, 0, 40, 30});
  EXPECT_EQ(CountPixelsOtherThan(Snapshot(), kFill), 0) << "cleared clip lets drawing reach everywhere";
}

TEST_F(CanvasTest, SetPixelColoursOnePixel) {
  canvas.SetPixel(5, 7, clRed);
  const TBitmap all = Snapshot();
  EXPECT_EQ(all.Pixel(5, 7), clRed);
  EXPECT_EQ(CountPixelsOtherThan(all, clWhite), 1);
}

TEST_F(CanvasTest, BitmapRestoresWhatWasUnderIt) {
  canvas.SetPixel(10, 10, kPen);
  TBitmap saved;
  // The copy takes a corner with a width and height, whereas DrawBitmapInRect takes edges, so 8,
  // 8, 6, 5 here is the same area as {8, 8, 14, 13} below. Pixel (10, 10) of the picture becomes
  // (2, 2) of the bitmap.
  ASSERT_TRUE(CopyCanvasRectToBitmap(canvas, 8, 8, 6, 5, saved));
  EXPECT_EQ(saved.Width(), 6);
  EXPECT_EQ(saved.Height(), 5);
  EXPECT_EQ(saved.Pixel(2, 2), kPen);

  canvas.Brush.Color = kFill;
  canvas.FillRect({0, 0, 40, 30});
  DrawBitmapInRect({8, 8, 14, 13}, saved, canvas);
  const TBitmap all = Snapshot();
  EXPECT_EQ(all.Pixel(10, 10), kPen);
  EXPECT_EQ(all.Pixel(9, 9), clWhite);
  EXPECT_EQ(all.Pixel(14, 10), kFill) << "nothing drawn outside the rectangle";
}

TEST_F(CanvasTest, BitmapIsCutToTheRectangleNotStretched) {
  TBitmap red;
  red.SetSize(10, 10);
  // A newly sized bitmap is white, so replacing white colours all of it. The 4 x 3 rectangle then
  // takes 12 of its 100 pixels.
  red.ReplaceColour(clWhite, clRed);
  DrawBitmapInRect({0, 0, 4, 3}, red, canvas);
  EXPECT_EQ(CountPixelsOtherThan(Snapshot(), clWhite), 12);
}

TEST_F(CanvasTest, CopyBeyondTheEdgeReadsWhite) {
  canvas.Brush.Color = kFill;
  canvas.FillRect({0, 0, 40, 30});
  TBitmap edge;
  // The area covers columns 38 to 41 and rows 28 to 31, but the picture ends at column 39 and row
  // 29. The copy still succeeds, and its pixel (3, 3) lies outside the picture.
  ASSERT_TRUE(CopyCanvasRectToBitmap(canvas, 38, 28, 4, 4, edge));
  EXPECT_EQ(edge.Pixel(0, 0), kFill);
  EXPECT_EQ(edge.Pixel(3, 3), clWhite);
}

TEST(CanvasTextTest, TextGrowsWithItsPointSize) {
  TImage image(10, 10);
  TCanvas& canvas = image.Canvas();
  canvas.Font.Size = 8;
  const TTextSize small = TextSizeOfString(canvas, u" word ");
  canvas.Font.Size = 40;
  const TTextSize large = TextSizeOfString(canvas, u" word ");
  EXPECT_GT(small.cx, 0);
  // The point size grows five times; asking for more than three leaves room for rounding and for
  // fonts that don't scale evenly.
  EXPECT_GT(large.cx, 3 * small.cx);
  EXPECT_GT(large.cy, 3 * small.cy);
  canvas.Font.Orientation = -900;
  EXPECT_EQ(TextSizeOfString(canvas, u" word "), large) << "measured unturned";
}

// Text turned by -900 reads downwards, hanging to the left of its origin.
TEST(CanvasTextTest, TurnedTextHangsLeftOfItsOrigin) {
  TImage image(100, 100);
  TCanvas& canvas = image.Canvas();
  canvas.Font.Size = 12;
  canvas.Font.Orientation = -900;
  // A solid brush would fill the cell behind the text, and those pixels could be counted as ink.
  canvas.Brush.Style = TBrushStyle::bsClear;
  const TTextSize size = TextSizeOfString(canvas, u"MMMM");
  canvas.TextOut(60, 10, u"MMMM");
  TBitmap all;
  ASSERT_TRUE(CopyCanvasRectToBitmap(canvas, 0, 0, 100, 100, all));
  TBitmap inside;
  // After the turn the text's width runs down and its height runs left, so cx and cy change places
  // in this box. Equal ink counts in the box and in the whole picture show that none falls outside
  // it.
  ASSERT_TRUE(CopyCanvasRectToBitmap(canvas, 60 - size.cy, 10, size.cy, size.cx, inside));
  EXPECT_GT(CountPixelsOtherThan(inside, clWhite), 0);
  EXPECT_EQ(CountPixelsOtherThan(inside, clWhite), CountPixelsOtherThan(all, clWhite));
}

TEST(CanvasTextTest, BoldTextIsWiderThanRegular) {
  TImage image(10, 10);
  TCanvas& canvas = image.Canvas();
  canvas.Font.Size = 20;
  const TTextSize regular = TextSizeOfString(canvas, u"wordlist");
  canvas.Font.Style = TFontStyle::fsBold;
  EXPECT_GT(TextSizeOfString(canvas, u"wordlist").cx, regular.cx);
  canvas.Font.Style = TFontStyle::None;
  EXPECT_EQ(TextSizeOfString(canvas, u"wordlist"), regular) << "the style is read at each call";
}

// The ink of "ooo" (no descenders) in rows below the font's baseline.
int InkBelowBaseline(TFontStyle style) {
  TImage image(120, 60);
  TCanvas& canvas = image.Canvas();
  canvas.Font.Size = 20;
  canvas.Font.Style = style;
  canvas.Brush.Style = TBrushStyle::bsClear;
  const TTextSize size = TextSizeOfString(canvas, u"ooo");
  canvas.TextOut(0, 0, u"ooo");
  // The lowest fifth of the line holds descenders and the underline, not
  // the body of an "o".
  const int32_t below = size.cy - size.cy / 5;
  TBitmap bottom;
  EXPECT_TRUE(CopyCanvasRectToBitmap(canvas, 0, below, size.cx, size.cy - below, bottom));
  return CountPixelsOtherThan(bottom, clWhite);
}

TEST(CanvasTextTest, UnderlineAddsInkBelowTheBaseline) {
  EXPECT_EQ(InkBelowBaseline(TFontStyle::None), 0);
  EXPECT_GT(InkBelowBaseline(TFontStyle::fsUnderline), 0);
  EXPECT_EQ(InkBelowBaseline(TFontStyle::fsStrikeOut | TFontStyle::fsItalic), 0) << "strike-out crosses the middle";
}

TEST(CanvasTextTest, SolidBrushFillsTheTextCell) {
  TImage image(100, 40);
  TCanvas& canvas = image.Canvas();
  canvas.Brush.Color = kFill;
  // The text starts with a space, so the cell's corner has no ink and only the brush can have
  // coloured it.
  canvas.TextOut(5, 5, u" a ");
  TBitmap corner;
  ASSERT_TRUE(CopyCanvasRectToBitmap(canvas, 5, 5, 1, 1, corner));
  EXPECT_EQ(corner.Pixel(0, 0), kFill);
}

// The run the test below starts, so that its picture is the process's
// first: the environment changes over and over at once, while a thread
// reading the font configuration would still be reading it.
TEST(FontConfigurationChild, EnvironmentChangesWhileTheFirstPictureIsMade) {
  // The variable is set only for the run started by the test below. In an ordinary run other tests
  // may already have made a picture, so the check would prove nothing.
  if (std::getenv("QM_FONT_CONFIGURATION_CHILD") == nullptr)
    GTEST_SKIP() << "run by FontConfiguration.IsReadBeforeTheFirstPictureSoTheEnvironmentCanChange";
  TImage image{40, 30};
  // Changing the environment while another thread reads it is undefined behaviour. Many rounds
  // make it likely that they would overlap with such a reader.
  for (int i = 0; i < 5000; ++i) {
    ::setenv("QM_CHANGING", "1", 1);
    ::unsetenv("QM_CHANGING");
  }
  image.Canvas().TextOut(1, 1, u"A");
}

TEST(FontConfiguration, IsReadBeforeTheFirstPictureSoTheEnvironmentCanChange) {
  // A crash would end a process, so the check runs in a separate one and is judged by its exit
  // status.
  const test_support::TTestRun run =
      test_support::RunTestAgain("FontConfigurationChild.*", "QM_FONT_CONFIGURATION_CHILD=1");
  EXPECT_EQ(run.status, 0) << run.said;
}

}  // namespace
}  // namespace qm::platform
