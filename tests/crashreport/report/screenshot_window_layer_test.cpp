// The screenshot of a program with windows: its shown forms, painted by the
// window layer at their places on the layer's screen, on black; the whole
// screen (the one monitor) or only the active form; and the PNG of it.
#include "crashreport/report/window_layer_screen.h"

#include <gtest/gtest.h>

#include "crashreport/report/screenshot_capture.h"
#include "platform/rt/stream.h"
#include "platform/window/form.h"
#include "platform/window/screen.h"
#include "png_test_decoder.h"

namespace qm::crashreport {
namespace {

const TRgbColor kBlack{0, 0, 0};

class WindowLayerScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    fScreenWidth = platform::Screen().Width();
    fScreenHeight = platform::Screen().Height();
    platform::Screen().SetSize(400, 300);
    InstallWindowLayerScreen();
    fForm.SetBounds(100, 50, 120, 80);
    fForm.Show();
  }
  void TearDown() override {
    ReleaseScreenshot();
    InstallScreenGrabber(nullptr);
    InstallWindowSystem(nullptr);
    platform::Screen().SetSize(fScreenWidth, fScreenHeight);
  }
  int32_t fScreenWidth = 0, fScreenHeight = 0;
  platform::TForm fForm;
};

TEST_F(WindowLayerScreenshot, ShowsTheProgramsFormsOnTheWholeScreen) {
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{}));
  EXPECT_EQ(ScreenshotWidth(), 400u);
  EXPECT_EQ(ScreenshotHeight(), 300u);
  const TRgbImage& picture = ScreenshotPicture();
  EXPECT_EQ(picture.At(10, 10), kBlack);
  EXPECT_EQ(picture.At(399, 299), kBlack);
  EXPECT_NE(picture.At(160, 90), kBlack) << "the form was not painted";

  platform::TMemoryStream stream;
  WriteScreenshotPNG(stream);
  const testing::TDecodedPng png = testing::DecodePng(stream.Bytes());
  EXPECT_EQ(png.width, 400u);
  EXPECT_EQ(png.height, 300u);
}

TEST_F(WindowLayerScreenshot, ShowsOnlyTheActiveFormWhenAsked) {
  TScreenshotRequest request;
  request.useOnlyActiveWindow = true;
  ASSERT_TRUE(CaptureScreenshot(request));
  EXPECT_EQ(ScreenshotWidth(), 120u);
  EXPECT_EQ(ScreenshotHeight(), 80u);
  EXPECT_NE(ScreenshotPicture().At(60, 40), kBlack);
}

TEST_F(WindowLayerScreenshot, AHiddenFormIsNotAWindowOfTheScreen) {
  fForm.Hide();
  TWindowLayerSystem system;
  EXPECT_FALSE(system.IsVisible(TWindowHandle(fForm.Handle())));
  EXPECT_EQ(system.ForegroundWindow(), 0u);
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{}));
  EXPECT_EQ(ScreenshotPicture().At(160, 90), kBlack);
}

}  // namespace
}  // namespace qm::crashreport
