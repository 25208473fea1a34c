// The custom caption's rectangles, colours and gradient, and the client
// area it leaves.
#include "crashreport/report/dialog_caption.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

TEST(DialogCaption, RectanglesSitInsideTheFrame) {
  const TCaptionRects r = ComputeCaptionRects(300, 120, 4, 4, 16);
  EXPECT_EQ(r.Window, (TWindowRect{0, 0, 300, 120}));
  EXPECT_EQ(r.Inner, (TWindowRect{3, 3, 297, 117}));
  EXPECT_EQ(r.Caption, (TWindowRect{4, 4, 296, 19}));
  EXPECT_EQ(r.Band, (TWindowRect{3, 3, 297, 20}));
  EXPECT_EQ(CaptionTextTop(r.Caption, 13), 3 + (19 - 3 - 13) / 2);
}

// Inside a sizing border the client area stands within the lines that
// frame Inner and the band; inside a fixed frame, a pixel further out.
TEST(DialogCaption, TheClientAreaStandsInsideTheFrameItHas) {
  const TCaptionRects r = ComputeCaptionRects(300, 120, 4, 4, 15);
  EXPECT_EQ(ClientArea(r, true), (TWindowRect{4, 19, 296, 116}));
  EXPECT_EQ(ClientArea(r, false), (TWindowRect{3, 18, 297, 117}));
  EXPECT_EQ(FrameMargins(4, 4, 15, true), (TWindowRect{4, 19, 4, 4}));
  EXPECT_EQ(FrameMargins(4, 4, 15, false), (TWindowRect{3, 18, 3, 3}));
}

TEST(DialogCaption, TheGradientDarkensFourPercentPerStepAndNarrows) {
  const TWindowRect caption{4, 4, 296, 19};  // 15 pixels: three steps
  const std::vector<TGradientStep> steps =
      CaptionGradient(caption, CaptionColours(true).GradientStart);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].Colour, (TRgb{125, 149, 186}));
  EXPECT_EQ(steps[1].Colour, (TRgb{120, 143, 179}));
  EXPECT_EQ(steps[0].Rect, caption);
  EXPECT_EQ(steps[2].Rect, (TWindowRect{4, 8, 296, 15}));
  EXPECT_TRUE(CaptionGradient({0, 0, 10, 4}, {}).empty());
  EXPECT_TRUE(CaptionGradient({0, 10, 10, 0}, {}).empty());
}

TEST(DialogCaption, InactiveCaptionsAreGreyWithoutShadow) {
  const TCaptionColours inactive = CaptionColours(false);
  EXPECT_EQ(inactive.GradientStart, (TRgb{151, 151, 151}));
  EXPECT_EQ(inactive.Text, (TRgb{224, 224, 224}));
  EXPECT_FALSE(inactive.Shadowed);
  EXPECT_TRUE(CaptionColours(true).Shadowed);
}

}  // namespace
}  // namespace qm::crashreport
