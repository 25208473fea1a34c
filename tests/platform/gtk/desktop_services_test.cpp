// The desktop's services on a (virtual) screen: the layer's screen takes
// the desktop's measures, a crash report's screenshot is what the screen
// shows of the program's window (with the mouse pointer), and a copy from
// the program's grid reaches another program on the desktop's clipboard as
// text and as a picture of the cells (PNG and SVG).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "crashreport/report/screenshot_capture.h"
#include "crashreport/report/window_layer_screen.h"
#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_pictures.h"
#include "platform/gtk/lost_display.h"
#include "platform/gtk/screen_display.h"
#include "platform/gtk/x11_desktop_pictures.h"
#include "platform/rt/messages.h"
#include "platform/rt/stream.h"
#include "platform/window/button.h"
#include "platform/window/desktop_pictures.h"
#include "platform/window/display_backend.h"
#include "platform/window/form.h"
#include "platform/window/screen.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// A recording becomes an image of its own size, drawn on white; an empty
// one none.
TEST(GtkClipboard, APictureBecomesAnImageOfItsOwnSize) {
  TMetafile picture(120, 40);
  picture.Canvas().Brush.Color = clRed;
  picture.Canvas().FillRect(TRect{10, 10, 50, 30});
  GdkPixbuf* image = gtk::PixbufOfPicture(picture);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(image), 120);
  EXPECT_EQ(gdk_pixbuf_get_height(image), 40);
  const auto pixel = [image](int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(image) + y * gdk_pixbuf_get_rowstride(image) +
                      x * gdk_pixbuf_get_n_channels(image);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(pixel(20, 20), 0xFF0000);
  EXPECT_EQ(pixel(100, 5), 0xFFFFFF);
  g_object_unref(image);

  const TMetafile empty(0, 0);
  EXPECT_EQ(gtk::PixbufOfPicture(empty), nullptr);
}

// A screen that cannot be reached (gone, or never there) gives no window,
// no picture and no pointer: the report falls back on the forms' own
// painting.
TEST(DesktopPictures, AScreenThatCannotBeReachedGivesNothing) {
  gtk::TX11DesktopPictures pictures("unix:/nonexistent-qm-display/:998", TPoint{});
  EXPECT_FALSE(pictures.FormWindowRect(1).has_value());
  EXPECT_FALSE(pictures.Picture(TRect{0, 0, 10, 10}).has_value());
  EXPECT_FALSE(pictures.Pointer().has_value());
}

std::string Compared(const char* what, long long got, long long wanted) {
  if (got == wanted) return {};
  std::ostringstream said;
  said << what << ": " << got << " instead of " << wanted << "; ";
  return said.str();
}

// What a child on the screen says of the body, run once the program's
// display is open there: the status the child ended with, where it ended.
std::string InAChildOnTheScreen(TVirtualScreen& screen, const std::function<std::string()>& body) {
  return RunInChild(
      [&] {
        UseScreen(screen);
        const TScreenDisplay display;
        if (!display.OnScreen()) return std::string("not on the screen");
        return body();
      },
      kWindowMs);
}

const std::string kEndedAsTheLostDisplayEndsIt =
    " (the child process ended with status " + std::to_string(gtk::kLostDisplayExitStatus) + ")";

// A question asked once the display has gone cannot be answered: the
// process ends as the lost display ends it, instead of waiting for ever.
// GTK failing on the lost connection raises a fatal signal, whose report
// asks such a question from the report's thread while the window thread
// stands still inside Xlib, holding the display's lock.
TEST(DesktopOnScreen, AQuestionAskedWithoutTheDisplayEndsTheProcessAsTheLostDisplayDoes) {
  TVirtualScreen screen("640x480x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(InAChildOnTheScreen(screen,
                                [&screen] {
                                  screen.Stop();
                                  // The next round trip finds the connection gone.
                                  gdk_display_sync(gdk_display_get_default());
                                  HoldTheDisplayLock();
                                  std::thread report([] {
                                    AskUser(TMessageRequest{u"Question", u"Go on?", TMessageKind::Confirmation,
                                                            TMessageButtons::YesNo, mrYes});
                                  });
                                  report.join();
                                  return std::string("the question returned");
                                }),
            kEndedAsTheLostDisplayEndsIt);
}

// A display lost while work lets GTK handle the display's events is seen
// inside GDK, which went on with answers the connection never gave (it
// freed a pointer it never had, now and then, as a saved list opened): the
// process ends at once, as the lost display ends it, before that handling
// takes another step.
TEST(DesktopOnScreen, ADisplayLostWhileWorkLetsTheToolkitHandleEventsEndsTheProcessAtOnce) {
  TVirtualScreen screen("640x480x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(InAChildOnTheScreen(screen,
                                [&screen] {
                                  // A step of GTK's handling whose round trip finds the connection gone.
                                  g_idle_add(
                                      [](gpointer gone) -> gboolean {
                                        static_cast<TVirtualScreen*>(gone)->Stop();
                                        gdk_display_sync(gdk_display_get_default());
                                        return G_SOURCE_REMOVE;
                                      },
                                      &screen);
                                  DisplayBackend()->Pump();
                                  return std::string("the handling went on without the display");
                                }),
            kEndedAsTheLostDisplayEndsIt);
}

// A screen of 1000 x 700 pixels, its text scaled by a quarter: the layer's
// screen is as big, has one monitor and 120 pixels per inch.
TEST(DesktopOnScreen, TheLayersScreenTakesTheDesktopsMeasures) {
  const TVirtualScreen screen("1000x700x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const std::string wrong = RunInChild(
      [&screen] {
        UseScreen(screen);
        ::setenv("GDK_DPI_SCALE", "1.25", 1);
        const TScreenDisplay display;
        if (!display.OnScreen()) return std::string("not on the screen");
        const TScreen& ours = Screen();
        return Compared("width", ours.Width(), 1000) + Compared("height", ours.Height(), 700) +
               Compared("work area", ours.WorkAreaRect() == TRect{0, 0, 1000, 700}, true) +
               Compared("monitors", ours.MonitorCount(), 1) +
               Compared("monitor", ours.Monitors(0).BoundsRect == TRect{0, 0, 1000, 700}, true) +
               Compared("pixels per inch", ours.PixelsPerInch(), 120);
      },
      kWindowMs);
  EXPECT_EQ(wrong, "");
}

// The number of colours in the square of the picture around (x, y).
int ColoursAround(const crashreport::TRgbImage& picture, int x, int y, int half) {
  std::set<uint32_t> colours;
  for (int row = y - half; row < y + half; ++row)
    for (int column = x - half; column < x + half; ++column) {
      const crashreport::TRgbColor c = picture.At(uint32_t(column), uint32_t(row));
      colours.insert(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
    }
  return static_cast<int>(colours.size());
}

std::string TakeWindowScreenshot(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TForm form;
  form.Caption = u"Screenshot";
  form.SetBounds(0, 0, 300, 200);
  auto& button = form.Create<TButton>();
  button.SetParent(&form);
  button.Caption = u"Press";
  button.SetBounds(10, 10, 80, 25);
  form.Show();
  const auto pictures = DesktopPictures();
  if (!pictures) return "the screen cannot be read";
  std::optional<TRect> shown;
  const auto window_place = [&] {
    shown = pictures->FormWindowRect(form.Handle());
    return shown.has_value();
  };
  if (!ServeScreenUntil(window_place)) return "the window was not shown";
  // The pointer over the form, away from its button.
  const std::string middle = std::to_string(shown->Left + 200) + " " + std::to_string(shown->Top + 150);
  if (std::system(("xdotool mousemove " + middle).c_str()) != 0) return "the pointer cannot be moved";
  // Until the button is drawn.
  ServeScreenUntil([&] {
    const auto picture = pictures->Picture(*shown);
    return picture && std::set<uint32_t>(picture->pixels.begin(), picture->pixels.end()).size() > 3;
  });

  crashreport::InstallWindowLayerScreen();
  crashreport::TScreenshotRequest request;
  request.useOnlyActiveWindow = true;
  if (!crashreport::CaptureScreenshot(request)) return "no screenshot";
  std::string wrong = Compared("width", crashreport::ScreenshotWidth(), shown->Width()) +
                      Compared("height", crashreport::ScreenshotHeight(), shown->Height()) +
                      Compared("window width", shown->Width(), 300) + Compared("window height", shown->Height(), 200);
  const crashreport::TRgbImage& picture = crashreport::ScreenshotPicture();
  if (ColoursAround(picture, 50, 22, 10) < 3) wrong += "the button is not in the picture; ";
  if (ColoursAround(picture, 210, 160, 10) < 2) wrong += "the pointer is not in the picture; ";
  if (ColoursAround(picture, 250, 60, 10) != 1) wrong += "the form's empty part is not plain; ";
  // Another program's window over the form's lower right: black in the
  // picture, where the screen shows it white.
  {
    const TForeignWindow other(screen.Display(), shown->Left + 150, shown->Top + 100, 100, 80);
    if (!other.Shown()) return wrong + "the other program's window was not shown";
    const auto covered = pictures->Picture(*shown);
    if (!covered) return wrong + "the screen could not be read";
    const auto at = [&covered](int x, int y) { return covered->pixels[std::size_t(y) * covered->width + x]; };
    if (at(200, 140) != 0) wrong += "another program's window is in the picture; ";
    if (at(100, 60) == 0 || at(280, 190) == 0) wrong += "the form around the other window is missing; ";
  }
  TMemoryStream png;
  crashreport::WriteScreenshotPNG(png);
  const std::vector<uint8_t>& bytes = png.Bytes();
  const auto number = [&bytes](size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  if (bytes.size() < 24 || bytes[1] != 'P') return wrong + "not a PNG";
  wrong += Compared("PNG width", number(16), 300) + Compared("PNG height", number(20), 200);
  if (const char* keep = std::getenv("QM_SCREENSHOTS"); keep != nullptr && fs::is_directory(keep))
    crashreport::SaveScreenshotPNG((fs::path(keep) / "report-screenshot.png").string());
  crashreport::ReleaseScreenshot();
  // The form gone, its window is no longer on the screen.
  form.Hide();
  if (!ServeScreenUntil([&] { return !window_place(); })) wrong += "the hidden form's window stayed; ";
  return wrong;
}

// A report's screenshot of the active window is that window as the screen
// shows it: its size, the toolkit's button, the pointer drawn over it;
// another program's window over it stays out of the picture; a hidden
// form's window is found no more.
TEST(DesktopOnScreen, AReportScreenshotIsTheWindowAsTheScreenShowsIt) {
  if (!ProgramInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const TVirtualScreen screen("1000x700x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return TakeWindowScreenshot(screen); }, kWindowMs * 2), "");
}

// Another program reading the desktop's clipboard; bounded, should the
// program stop answering.
const std::string kReadClipboard = "timeout 300 xclip -selection clipboard ";

// Ctrl+Insert in the key-word grid copies the selected cells: another
// program reads them from the desktop's clipboard as text and as a picture,
// a PNG image and an SVG drawing of the same size.
TEST_F(ProgramOnScreen, ACopyFromTheGridReachesTheDesktopsClipboardAsTextAndPicture) {
  for (const char* tool : {"xclip", "identify"})
    if (!ProgramInstalled(tool)) GTEST_SKIP() << tool << " is not installed";
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstFrequencyX, kFirstFrequencyY, kFirstFrequencyWidth,
                                     kFirstFrequencyHeight, kWindowMs));
  ASSERT_TRUE(fScreen.PressKeys(window, "ctrl+Insert"));
  std::optional<std::string> targets;
  EXPECT_TRUE(fScreen.WaitForClipboard(
      [&] {
        targets = fScreen.Run(kReadClipboard + "-t TARGETS -o");
        return targets && targets->find("image/png") != std::string::npos;
      },
      kWindowMs));
  ASSERT_TRUE(targets.has_value()) << program.Errors();
  EXPECT_NE(targets->find("image/png"), std::string::npos) << *targets;
  EXPECT_NE(targets->find("UTF8_STRING"), std::string::npos) << *targets;
  EXPECT_NE(targets->find("image/svg+xml"), std::string::npos) << *targets;

  const auto text = fScreen.Run(kReadClipboard + "-t UTF8_STRING -o");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("WHALE"), std::string::npos) << *text;
  const fs::path png = fFolder / "copied.png";
  ASSERT_TRUE(fScreen.Run(kReadClipboard + "-t image/png -o > '" + png.string() + "'").has_value());
  const auto size = fScreen.Run("identify -format '%m %w %h' '" + png.string() + "'");
  ASSERT_TRUE(size.has_value()) << "not a picture";
  std::istringstream words(*size);
  std::string format;
  int width = 0, height = 0;
  words >> format >> width >> height;
  EXPECT_EQ(format, "PNG");
  // The heading row and the selected row, each a row of the grid high;
  // the row numbers and the selected cells, wider than high.
  EXPECT_GE(height, 2 * 14) << *size;
  EXPECT_GT(width, height) << *size;
  EXPECT_GT(fScreen.Spread(png), 0.01) << "an empty picture";
  KeepPicture(png);
  const auto drawing = fScreen.Run(kReadClipboard + "-t image/svg+xml -o");
  ASSERT_TRUE(drawing.has_value());
  EXPECT_NE(drawing->find("<svg"), std::string::npos);
  EXPECT_NE(drawing->find("width=\"" + std::to_string(width) + "\""), std::string::npos) << drawing->substr(0, 300);
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
