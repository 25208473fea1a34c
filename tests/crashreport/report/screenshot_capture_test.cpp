// The screenshot from area to file, over a fake window layer and a grabber
// that paints each screen pixel from its coordinates.
#include "crashreport/report/screenshot_capture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/startup_library.h"
#include "crashreport/report/png_writer.h"
#include "crashreport/report/screenshot_grabber.h"
#include "facts_test_window_system.h"
#include "png_test_decoder.h"

namespace qm::crashreport {
namespace {

using testing::TFakeWindow;
using testing::kOwnPid;

// Screen pixel (x, y) is grey x mod 4 * 40; the cursor is a white square
// with its hot spot at (2, 3).
class TFakeGrabber final : public TScreenGrabber {
public:
  // The area of the latest Grab call, empty until one is made, so a test can compare the area
  // really asked for with the one it expects.
  std::optional<TWindowRect> grabbedArea;
  // Left empty, CursorPosition reports no position, so only a test that sets this can expect a
  // cursor in its picture.
  std::optional<TWindowPoint> cursorAt;

  bool Grab(const TWindowRect& area, TRgbImage& picture) override {
    // Grab only fills the picture and does not size it: the caller has to pass one that already
    // holds at least Width() by Height() pixels.
    grabbedArea = area;
    for (int32_t y = 0; y < area.Height(); ++y)
      for (int32_t x = 0; x < area.Width(); ++x) {
        // The grey depends on the screen's x, not the picture's: an area starting at x = 7 begins
        // with (7 & 3) * 40 = 120. The values are 0, 40, 80 and 120, so a white or red pixel in a
        // picture must come from the cursor or the focus frame.
        const uint8_t v = uint8_t(((area.left + x) & 3) * 40);
        picture.At(uint32_t(x), uint32_t(y)) = TRgbColor{v, v, v};
      }
    return true;
  }
  std::optional<TWindowPoint> CursorPosition() override { return cursorAt; }
  std::optional<TCursorImage> CurrentCursor() override {
    TCursorImage cursor;
    cursor.hotSpot = TWindowPoint{2, 3};
    // Only the top left 4 x 4 of the cursor picture is set, and its rows lie kCursorSize apart,
    // not 4. The other pixels keep their default.
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x)
        cursor.pixels[std::size_t(y) * kCursorSize + x] = {TRgbColor{255, 255, 255}, 255};
    return cursor;
  }
};

class Screenshot : public ::testing::Test {
protected:
  // Must stay declared before windows, which binds to the fake held in here; members are
  // initialised in the order of their declaration.
  testing::TInstalledFakeWindows installed;
  testing::TFakeWindowSystem& windows = *installed.fake;
  // Shared with the installed grabber, so a test can set the cursor and read the grabbed area
  // while the capture code uses the same object.
  std::shared_ptr<TFakeGrabber> grabber = std::make_shared<TFakeGrabber>();

  void SetUp() override {
    InstallScreenGrabber(grabber);
    windows.desktop = 1;
    // The desktop spans both monitors, and its process is 0 rather than kOwnPid, since the
    // fallback test starts with no window of this process.
    windows.windows[1] = TFakeWindow{0, true, false, TWindowRect{0, 0, 3000, 1200}};
    windows.monitors = {TWindowRect{0, 0, 1920, 1080}, TWindowRect{1920, 0, 3000, 1200}};
  }
  void TearDown() override {
    // Picture and grabber are held outside the fixture and would otherwise last into the next
    // test. HeadlessScreenshot, for one, expects neither.
    ReleaseScreenshot();
    InstallScreenGrabber(nullptr);
  }
  void AddOwnWindow(TWindowHandle handle, TWindowRect rect) {
    windows.windows[handle] = TFakeWindow{kOwnPid, true, false, rect};
  }
  testing::TDecodedPng EncodedScreenshot() {
    platform::TMemoryStream stream;
    WriteScreenshotPNG(stream);
    return testing::DecodePng(stream.Bytes());
  }
};

TEST(ScreenshotStride, RoundsTheWidthUpToAMultipleOfFour) {
  // 1001 lies between 250 * 4 = 1000 and 251 * 4 = 1004, so it rounds up to 1004, while multiples
  // of four stay as they are.
  const std::pair<uint32_t, uint32_t> cases[] = {{1, 4}, {4, 4}, {5, 8}, {1001, 1004}, {1004, 1004}};
  for (const auto& [width, stride] : cases)
    EXPECT_EQ(ScreenshotStride(width), stride) << width;
}

// Runs without the fixture, so no fake windows or grabber are installed. With no picture held,
// saving to a file is silently skipped, but writing to a stream throws.
TEST(HeadlessScreenshot, CapturesNothingAndWritesNoFile) {
  EXPECT_FALSE(CaptureScreenshot(TScreenshotRequest{}));
  EXPECT_FALSE(HasScreenshot());
  const std::string name = (std::filesystem::temp_directory_path() / "qm_no_screenshot_XXXXXX").string();
  SaveScreenshotPNG(name);
  EXPECT_FALSE(std::filesystem::exists(name));
  platform::TMemoryStream stream;
  EXPECT_THROW(WriteScreenshotPNG(stream), EPngError);
}

TEST_F(Screenshot, ProcessWindowsAreWidenedToWholeMonitors) {
  // One window on each monitor: the area is the union of both monitors, 0 to 3000 across. With
  // window 11 gone only the first monitor is left, though window 10 covers just a small part of
  // it.
  AddOwnWindow(10, TWindowRect{100, 100, 300, 200});
  AddOwnWindow(11, TWindowRect{2000, 50, 2100, 150});
  EXPECT_EQ(ScreenshotArea(false), (TWindowRect{0, 0, 3000, 1200}));
  windows.windows.erase(11);
  EXPECT_EQ(ScreenshotArea(false), (TWindowRect{0, 0, 1920, 1080}));
}

TEST_F(Screenshot, FallsBackToTheDesktop) {
  // No window of this process.
  EXPECT_EQ(ScreenshotArea(false), (TWindowRect{0, 0, 3000, 1200}));
  // Monitors that cannot be told apart.
  AddOwnWindow(10, TWindowRect{100, 100, 300, 200});
  windows.monitors.clear();
  EXPECT_EQ(ScreenshotArea(false), (TWindowRect{0, 0, 3000, 1200}));
  // Only the active window, but none is active.
  EXPECT_EQ(ScreenshotArea(true), (TWindowRect{0, 0, 3000, 1200}));
  // With a foreground window the area is that window's own rectangle, and the empty monitor list
  // no longer matters.
  windows.foreground = 10;
  EXPECT_EQ(ScreenshotArea(true), (TWindowRect{100, 100, 300, 200}));
}

TEST_F(Screenshot, AWindow1001PixelsWideGivesAPng1001PixelsWide) {
  // 1008 - 7 = 1001 pixels wide and 12 - 9 = 3 high. The picture in memory is padded to a width of
  // 1004, and the PNG must leave the three padding columns out.
  AddOwnWindow(10, TWindowRect{7, 9, 1008, 12});
  windows.foreground = 10;
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{true, 0}));
  EXPECT_EQ(ScreenshotPicture().width, 1004u);
  EXPECT_EQ(ScreenshotWidth(), 1001u);
  const testing::TDecodedPng png = EncodedScreenshot();
  EXPECT_EQ(png.width, 1001u);
  EXPECT_EQ(png.height, 3u);
  ASSERT_TRUE(png.inflated);
  // Four greys, each its own palette entry: the picture comes back exactly.
  const auto& palette = png.chunks[1].data;
  for (uint32_t x = 0; x < 1001; ++x) {
    // A PNG row starts with its filter byte, so pixel x of the first row is at 1 + x. Its value is
    // a palette index, and each palette entry takes three bytes.
    const uint8_t index = png.rows[1 + x];
    EXPECT_EQ(palette[index * 3], ((7 + x) & 3) * 40) << x;
  }
}

TEST_F(Screenshot, FocusFrameIsTwoRedPixelsWide) {
  AddOwnWindow(10, TWindowRect{100, 100, 120, 120});
  windows.foreground = 10;
  // Relative to the captured window at (100, 100) this covers 4 to 13 both ways, as right and
  // bottom are exclusive. The frame therefore takes columns 4 and 5 on the left and 12 and 13 on
  // the right, and 14 is already outside.
  windows.windows[20] = TFakeWindow{kOwnPid, true, false, TWindowRect{104, 104, 114, 114}};
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{true, 20}));
  const TRgbImage& picture = ScreenshotPicture();
  const TRgbColor red{255, 0, 0};
  EXPECT_EQ(picture.At(4, 4), red);
  EXPECT_EQ(picture.At(5, 5), red);
  EXPECT_EQ(picture.At(13, 8), red);
  EXPECT_EQ(picture.At(12, 8), red);
  EXPECT_NE(picture.At(6, 6), red);
  EXPECT_NE(picture.At(3, 3), red);
  EXPECT_NE(picture.At(14, 8), red);
}

TEST_F(Screenshot, MissingFocusWindowDrawsNoFrame) {
  AddOwnWindow(10, TWindowRect{0, 0, 20, 20});
  windows.foreground = 10;
  // Handle 99 is in no window list. The capture must still succeed, just without a frame.
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{true, 99}));
  for (const TRgbColor& pixel : ScreenshotPicture().pixels)
    EXPECT_NE(pixel, (TRgbColor{255, 0, 0}));
}

TEST_F(Screenshot, CursorIsDrawnAtItsHotSpotAndClippedAtTheEdge) {
  AddOwnWindow(10, TWindowRect{100, 100, 120, 120});
  windows.foreground = 10;
  grabber->cursorAt = TWindowPoint{101, 102};  // hot spot (2, 3): square from (-1, -1)
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{true, 0}));
  const TRgbImage& picture = ScreenshotPicture();
  const TRgbColor white{255, 255, 255};
  // The square covers -1 to 2 both ways, so its first row and column are cut off and (2, 2) is its
  // last white pixel.
  EXPECT_EQ(picture.At(0, 0), white);
  EXPECT_EQ(picture.At(2, 2), white);
  EXPECT_NE(picture.At(3, 3), white);
}

TEST_F(Screenshot, TheModulesSendOptionsChooseTheArea) {
  AddOwnWindow(10, TWindowRect{100, 100, 300, 200});
  windows.foreground = 10;
  LibraryStartUp();
  TCrashModuleOptionsEx& options = CurrentCrashLogOptions();
  // This is a copy: a change to send takes effect only once SetCommonSendOptions hands it back,
  // which is why that call follows each Set.
  TCommonSendOptions send = options.CommonSendOptions();
  send.Set(TCommonSendOption::sndUseOnlyActiveWindow, true);
  options.SetCommonSendOptions(send);
  EXPECT_TRUE(CaptureScreenshot(TWindowHandle{0}));
  EXPECT_EQ(grabber->grabbedArea, (TWindowRect{100, 100, 300, 200}));
  send.Set(TCommonSendOption::sndUseOnlyActiveWindow, false);
  options.SetCommonSendOptions(send);
  EXPECT_TRUE(CaptureScreenshot(TWindowHandle{0}));
  // The same window now gives the whole first monitor, on which it lies.
  EXPECT_EQ(grabber->grabbedArea, (TWindowRect{0, 0, 1920, 1080}));
  LibraryShutDown();
}

TEST_F(Screenshot, SavedFileIsThePngAndReleaseForgetsThePicture) {
  AddOwnWindow(10, TWindowRect{0, 0, 30, 20});
  windows.foreground = 10;
  ASSERT_TRUE(CaptureScreenshot(TScreenshotRequest{true, 0}));
  std::string folder = (std::filesystem::temp_directory_path() / "qm_screenshot_XXXXXX").string();
  // mkdtemp replaces the X's in place, so folder holds the real name only from here on.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string name = folder + "/Screenshot.png";
  SaveScreenshotPNG(name);
  SaveScreenshotPNG(folder + "/missing/Screenshot.png");  // ignored
  platform::TMemoryStream saved;
  ASSERT_TRUE(saved.LoadFromFile(name));
  platform::TMemoryStream again;
  WriteScreenshotPNG(again);
  EXPECT_EQ(saved.Bytes(), again.Bytes());
  EXPECT_EQ(testing::DecodePng(saved.Bytes()).width, 30u);
  std::filesystem::remove_all(folder);

  // TearDown releases again, so a release with no picture held has to be harmless.
  ReleaseScreenshot();
  EXPECT_FALSE(HasScreenshot());
}

}  // namespace
}  // namespace qm::crashreport
