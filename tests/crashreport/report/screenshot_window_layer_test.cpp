// The screenshot of a program with windows: its shown forms, painted by the
// window layer at their places on the layer's screen, on black; the whole
// screen (the one monitor) or only the active form; and the PNG of it.
#include "crashreport/report/window_layer_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "crashreport/report/screenshot_capture.h"
#include "crashreport/capture/intercept_handler.h"
#include "platform/rt/stream.h"
#include "platform/window/desktop_pictures.h"
#include "platform/window/edit.h"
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
    HandlingHooks().FocusedControl = nullptr;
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

// The control with the keyboard focus, recorded when the exception is
// caught, gets a red frame two pixels wide at its place on the screen:
// inside the form's window, headless at the form's own place.
TEST_F(WindowLayerScreenshot, TheFocusedControlIsFramedInRed) {
  platform::TEdit edit;
  edit.SetParent(&fForm);
  edit.SetBounds(10, 20, 50, 24);
  fForm.SetActiveControl(&edit);
  std::string className, text;
  uintptr_t focused = 0;
  HandlingHooks().FocusedControl(className, text, focused);
  EXPECT_EQ(className, "TEdit");
  ASSERT_EQ(focused, uintptr_t(edit.Handle()));
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{false, TWindowHandle(focused)}));
  const TRgbImage& picture = ScreenshotPicture();
  const TRgbColor red{255, 0, 0};
  // The form stands at (100, 50): the edit covers (110, 70) to (160, 94).
  for (const auto& [x, y] : {std::pair{110, 70}, {111, 71}, {159, 93}, {158, 92}, {135, 70}, {110, 80}})
    EXPECT_EQ(picture.At(uint32_t(x), uint32_t(y)), red) << x << "," << y;
  for (const auto& [x, y] : {std::pair{112, 72}, {109, 69}, {160, 94}, {135, 75}})
    EXPECT_NE(picture.At(uint32_t(x), uint32_t(y)), red) << x << "," << y;
}

// A desktop whose screen shows the form's window elsewhere than the form's
// own place, in one colour, with a pointer; or one whose screen cannot be
// read.
class TFakeDesktop final : public platform::TDesktopPictures {
 public:
  explicit TFakeDesktop(bool readable) : fReadable(readable) {}
  std::optional<platform::TRect> FormWindowRect(platform::TWindowHandle) override {
    return platform::TRect{10, 20, 110, 70};
  }
  std::optional<platform::TScreenPicture> Picture(const platform::TRect& area) override {
    if (!fReadable) return std::nullopt;
    platform::TScreenPicture picture{area.Width(), area.Height(), {}};
    picture.pixels.assign(std::size_t(area.Width()) * area.Height(), 0x336699);
    return picture;
  }
  std::optional<platform::TPointerPicture> Pointer() override {
    if (!fReadable) return std::nullopt;
    // 2 x 2 pixels, opaque white, its hot spot top left.
    return platform::TPointerPicture{{20, 30}, {0, 0}, 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)};
  }

 private:
  bool fReadable;
};

TEST_F(WindowLayerScreenshot, OnADesktopTheScreenIsReadWithThePointer) {
  platform::SetDesktopPictures(std::make_shared<TFakeDesktop>(true));
  TScreenshotRequest request;
  request.useOnlyActiveWindow = true;
  const bool captured = CaptureScreenshot(request);
  platform::SetDesktopPictures(nullptr);
  ASSERT_TRUE(captured);
  // The window where the desktop shows it.
  EXPECT_EQ(ScreenshotWidth(), 100u);
  EXPECT_EQ(ScreenshotHeight(), 50u);
  const TRgbImage& picture = ScreenshotPicture();
  EXPECT_EQ(picture.At(0, 0), (TRgbColor{0x33, 0x66, 0x99}));
  // The pointer at (20, 30) is (10, 10) of the window, drawn at the
  // cursor size: 16 pixels a pointer pixel.
  EXPECT_EQ(picture.At(10, 10), (TRgbColor{255, 255, 255}));
  EXPECT_EQ(picture.At(41, 41), (TRgbColor{255, 255, 255}));
  EXPECT_EQ(picture.At(43, 43), (TRgbColor{0x33, 0x66, 0x99}));
}

TEST_F(WindowLayerScreenshot, AScreenThatCannotBeReadLeavesTheFormsPaintingThemselves) {
  platform::SetDesktopPictures(std::make_shared<TFakeDesktop>(false));
  const bool captured = CaptureScreenshot(TScreenshotRequest{});
  platform::SetDesktopPictures(nullptr);
  ASSERT_TRUE(captured);
  EXPECT_EQ(ScreenshotWidth(), 400u);
  const TRgbImage& picture = ScreenshotPicture();
  EXPECT_EQ(picture.At(10, 10), kBlack);
  EXPECT_NE(picture.At(60, 45), kBlack) << "the form was not painted where the desktop shows its window";
}

}  // namespace
}  // namespace qm::crashreport
