// The exception dialogs' top-most mode and the library's own look on a
// (virtual) screen under a window manager, shown by the library in a host
// program of the test's own that turns them on (the program itself leaves
// both off). Top-most, the dialog stays above a window made and raised
// after it; without the mode, that window covers it. The plain message box
// stays above it in either mode. With the library's look the detailed
// dialog has no frame of the desktop's: it draws its own caption and frame
// as their numbers say, moves when its caption is dragged, is sized by its
// border once expanded, shows the inactive colours while another window is
// active, and has flat buttons (raised ones without the look).
#include <cairo.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_forms.h"
#include "crashreport/report/dialog_show.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/facts_window_system.h"
#include "crashreport/report/window_layer_screen.h"
#include "platform/gtk/screen_display.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/form.h"
#include "tests/platform/gtk/forms_in_process.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/virtual_screen.h"
#include "tests/platform/gtk/windows_in_process.h"
#include "tests/test_temp_folder.h"

// Last: Xlib's macros (None, Bool, Status...) would rewrite the headers
// above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;
using crashreport::TExceptionDialogOption;
using crashreport::TExceptionDialogType;

constexpr const char* kDialogTitle = "^Error occurred$";
// What _NET_WM_MOVERESIZE asks: to size from the right edge, or to move.
constexpr long kSizeFromTheRight = 3, kMove = 8;

using TRgbPixel = std::array<int, 3>;
constexpr TRgbPixel kActiveBorder{64, 64, 64}, kActiveFill{128, 128, 128};
constexpr TRgbPixel kInactiveBorder{48, 48, 48}, kInactiveFill{96, 96, 96};
// The gradient's first two steps, each 4% darker than the one before.
constexpr TRgbPixel kActiveStep1{125, 149, 186}, kActiveStep2{120, 143, 179}, kInactiveStep1{145, 145, 145};
constexpr TRgbPixel kWhite{255, 255, 255};
constexpr TRgbPixel kFace{212, 208, 200};

// A picture read back from its PNG file.
class TPicture {
public:
  explicit TPicture(const fs::path& png) : fSurface(cairo_image_surface_create_from_png(png.c_str())) {
    if (cairo_surface_status(fSurface) == CAIRO_STATUS_SUCCESS) cairo_surface_flush(fSurface);
  }
  ~TPicture() { cairo_surface_destroy(fSurface); }
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  bool Read() const { return cairo_surface_status(fSurface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(fSurface); }
  int Height() const { return cairo_image_surface_get_height(fSurface); }
  // Black outside the picture.
  TRgbPixel Pixel(int x, int y) const {
    if (!Read() || x < 0 || y < 0 || x >= Width() || y >= Height()) return {0, 0, 0};
    const unsigned char* pixel =
        cairo_image_surface_get_data(fSurface) + y * cairo_image_surface_get_stride(fSurface) + 4 * x;
    return {pixel[2], pixel[1], pixel[0]};  // stored blue, green, red
  }
  bool ShowsWhere(const std::function<bool(const TRgbPixel&)>& is, int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (is(Pixel(x, y))) return true;
    return false;
  }
  bool Shows(TRgbPixel colour, int left, int top, int right, int bottom) const {
    return ShowsWhere([&colour](const TRgbPixel& pixel) { return pixel == colour; }, left, top, right, bottom);
  }

private:
  cairo_surface_t* fSurface;
};

std::string Said(const TRgbPixel& pixel) {
  return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ")";
}

// What is wrong with the pixel at (x, y) of the picture; empty when it is
// the colour wanted.
std::string PixelIs(const TPicture& picture, int x, int y, const TRgbPixel& wanted, const std::string& what) {
  const TRgbPixel seen = picture.Pixel(x, y);
  if (seen == wanted) return "";
  return what + " at " + std::to_string(x) + ", " + std::to_string(y) + " is " + Said(seen) + ", not " + Said(wanted) +
         "; ";
}

// The client windows the window manager stacks, the lowest first.
std::vector<unsigned long> Stacking(const std::string& display) {
  std::vector<unsigned long> windows;
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return windows;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(connection, DefaultRootWindow(connection),
                         XInternAtom(connection, "_NET_CLIENT_LIST_STACKING", False), 0, 4096, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
    windows.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(connection);
  return windows;
}

// Where the window stands among them; -1 when it is not there.
int StackPlace(const std::vector<unsigned long>& stacking, const std::string& window) {
  for (size_t i = 0; i < stacking.size(); ++i)
    if (stacking[i] == std::stoul(window)) return static_cast<int>(i);
  return -1;
}

// Drags the window's frame with the left button from (x, y) of the window
// by (dx, dy), as a person does. The press must ask the window manager to
// move the window, or to size it from the side, in direction (the request
// is read on the screen); the pointer goes on once the manager has taken
// the request. Empty when all went so.
std::string DragFrame(const TVirtualScreen& screen, const std::string& window, int x, int y, int dx, int dy,
                      long direction) {
  Display* connection = XOpenDisplay(screen.Display().c_str());
  if (connection == nullptr) return "no connection to the screen";
  const Atom request_type = XInternAtom(connection, "_NET_WM_MOVERESIZE", False);
  XSelectInput(connection, DefaultRootWindow(connection), SubstructureNotifyMask);
  XSync(connection, False);
  std::string wrong;
  if (!screen.Run("xdotool mousemove --sync --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                  " mousedown 1"))
    wrong = "xdotool failed";
  const int64_t end = SystemClock().NowMs() + kWindowMs;
  std::optional<long> asked;
  while (wrong.empty() && !asked) {
    while (!asked && XPending(connection) > 0) {
      XEvent event;
      XNextEvent(connection, &event);
      if (event.type == ClientMessage && event.xclient.message_type == request_type &&
          event.xclient.window == std::stoul(window))
        asked = event.xclient.data.l[2];
    }
    if (asked) break;
    pollfd readable{ConnectionNumber(connection), POLLIN, 0};
    const int64_t left = end - SystemClock().NowMs();
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) wrong = "the press asked the desktop nothing";
  }
  XCloseDisplay(connection);
  if (asked && *asked != direction)
    wrong = "the press asked for " + std::to_string(*asked) + ", not " + std::to_string(direction);
  if (wrong.empty() && !WindowManagerCaughtUp(screen.Display(), kWindowMs)) wrong = "the window manager did not answer";
  // The button goes up whatever happened, or the next test starts with it
  // held.
  if (!screen.Run("xdotool mousemove_relative --sync -- " + std::to_string(dx) + " " + std::to_string(dy) +
                  " mouseup 1") &&
      wrong.empty())
    wrong = "xdotool failed";
  return wrong;
}

// Another program's window made over the whole dialog, then made active
// and raised: what is wrong when the dialog does not stay above it (above:
// it must) or does (not above), by the window manager's stacking and by the
// screen, where seen tells whether the dialog shows in a picture of the
// screen at its place (left, top, width, height). Empty when all is so.
std::string RaiseAWindowOver(const TVirtualScreen& screen, const fs::path& folder, const std::string& dialog,
                             bool above,
                             const std::function<bool(const TPicture& shot, int left, int top, int width, int height)>&
                                 seen) {
  const auto place = screen.WindowPlace(dialog);
  const auto size = screen.WindowSize(dialog);
  if (!place || !size) return "the dialog has no place";
  const TForeignWindow later(screen.Display(), place->first - 20, place->second - 20, size->first + 40,
                             size->second + 40, "Later");
  const std::string later_window = screen.WaitForWindow("^Later$", kWindowMs);
  if (!later.Shown() || later_window.empty()) return "no later window";
  if (!screen.Run("xdotool windowactivate --sync " + later_window + " windowraise " + later_window))
    return "the later window was not made active";
  const std::vector<unsigned long> stacking = Stacking(screen.Display());
  const bool dialog_above = StackPlace(stacking, dialog) > StackPlace(stacking, later_window);
  std::string said;
  if (dialog_above != above)
    said += above ? "the window raised later went over the dialog; " : "the dialog stayed over the later window; ";
  const fs::path png = folder / "screen.png";
  if (!screen.Screenshot(png)) return said + "no picture";
  if (seen(TPicture(png), place->first, place->second, size->first, size->second) != above)
    said += above ? "the dialog is covered; " : "the dialog shows through; ";
  return said;
}

struct THostDialog {
  TExceptionDialogType type;
  bool ownLook = false;
  bool topMost = false;
};

// A host program on the screen: its main window, and over it the exception
// dialog of the set-up that the library shows with the options turned on.
// While the dialog runs, look (on a thread of its own, given the dialog's
// window) checks the screen; then the dialog is answered with Escape. What
// look found wrong, or what went wrong.
std::string RunHost(const TVirtualScreen& screen, const fs::path& folder, const THostDialog& setUp,
                    const std::function<std::string(const std::string& dialog)>& look) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  ShownOwner(application);
  crashreport::InstallWindowLayerScreen();
  crashreport::InstallWindowLayerDialogs();

  crashreport::TCrashModuleOptions options("host_module.so");
  crashreport::TExceptionDialogOptions dialogOptions = options.ExceptionDialogOptions();
  dialogOptions.Set(TExceptionDialogOption::edoUseCrashLogLookAndFeel, setUp.ownLook);
  dialogOptions.Set(TExceptionDialogOption::edoShowInTopMostMode, setUp.topMost);
  // No check-box area under the detailed dialog's buttons.
  dialogOptions.Exclude(TExceptionDialogOption::edoShowCopyToClipOption);
  options.SetExceptionDialogOptions(dialogOptions);
  crashreport::TExceptionDialogState& state = crashreport::ExceptionDialogState();
  state.DialogTypeToShow = setUp.type;
  state.DialogWorkArea = crashreport::CurrentWindowSystem()->PrimaryWorkArea();
  state.ErrorCount = 1;

  std::string wrong;
  std::thread looking([&] {
    const std::string dialog = screen.WaitForWindow(kDialogTitle, kWindowMs);
    if (dialog.empty()) {
      wrong = "no dialog came";
      return;
    }
    wrong = look(dialog);
    if (!screen.PressKeys(dialog, "Escape")) wrong += "; no Escape";
  });
  crashreport::ShowExceptionDialog(false, options, (folder / "CrashLog.ini").string());
  looking.join();
  crashreport::RemoveWindowLayerDialogs();
  return wrong;
}

class CrashDialogLooksOnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fScreen.Running()) GTEST_SKIP() << "no virtual screen";
    if (!ProgramInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    fs::create_directories(fFolder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(fFolder, ignored);
  }
  std::string InHost(const THostDialog& setUp, const std::function<std::string(const std::string& dialog)>& look) {
    return RunInChild([&] { return RunHost(fScreen, fFolder, setUp, look); }, kWindowMs * 3);
  }
  // The window's size once its caption is drawn; nothing when it is not.
  std::optional<std::pair<int, int>> SizeOnceCaptionDrawn(const std::string& window) const {
    const auto size = fScreen.WindowSize(window);
    if (!size || !fScreen.WaitForDrawing(window, 0, 0, size->first, 20, kWindowMs)) return std::nullopt;
    return size;
  }
  // Whether what holds says comes true of the window, looked at again as
  // the windows move and change size, within the ceiling.
  bool WaitUntil(const std::string& window, const std::function<bool()>& holds) const {
    return fScreen.WaitForFramedBounds(window, [&holds](const TVirtualScreen::TBounds&) { return holds(); }, kWindowMs);
  }
  // A picture of the window alone; nullptr when none was taken.
  std::unique_ptr<TPicture> PictureOf(const std::string& window) const {
    const fs::path png = fFolder / "window.png";
    if (!fScreen.WindowPicture(window, png)) return nullptr;
    return std::make_unique<TPicture>(png);
  }

  const TVirtualScreen fScreen;
  const fs::path fFolder = test_support::TestTempFolder("qm_crash_dialog_looks_");
};

TEST_F(CrashDialogLooksOnScreen, ATopMostDialogStaysAboveAWindowRaisedAfterItAndOnlyThen) {
  for (const bool topMost : {true, false}) {
    SCOPED_TRACE(topMost ? "top-most" : "not top-most");
    const TWindowManager manager(fScreen);
    ASSERT_TRUE(manager.Running());
    const std::string wrong = InHost({TExceptionDialogType::edtMSClassic, false, topMost}, [&](const std::string& dialog) {
      // The white band and the error sign drawn.
      if (!fScreen.WaitForDrawing(dialog, 2, 2, 409, 60, kWindowMs)) return std::string("the dialog was not drawn");
      // Seen by its red sign.
      return RaiseAWindowOver(fScreen, fFolder, dialog, topMost, [](const TPicture& shot, int left, int top, int, int) {
        const auto red = [](const TRgbPixel& pixel) { return pixel[0] > 150 && pixel[1] < 60 && pixel[2] < 60; };
        return shot.ShowsWhere(red, left + 372, top + 9, left + 372 + 32, top + 9 + 32);
      });
    });
    EXPECT_EQ(wrong, "");
  }
}

TEST_F(CrashDialogLooksOnScreen, TheOwnCaptionAndFrameAreDrawnAsTheirNumbersSayAndMoveTheWindow) {
  const TWindowManager manager(fScreen);
  ASSERT_TRUE(manager.Running());
  const std::string wrong = InHost({TExceptionDialogType::edtCrashLog, true, false}, [&](const std::string& dialog) {
    const auto size = SizeOnceCaptionDrawn(dialog);
    if (!size) return std::string("no caption drawn");
    // No frame or caption of the desktop's around it (a window manager
    // may keep a border of a pixel).
    const auto framed = fScreen.FramedBounds(dialog);
    if (!framed || framed->height > size->second + 2) return std::string("the desktop framed the dialog");
    const std::unique_ptr<TPicture> picture = PictureOf(dialog);
    if (!picture || !picture->Read()) return std::string("no picture of the dialog");
    const int W = picture->Width(), H = picture->Height();
    // A fixed frame (collapsed) and a small caption of 15 pixels.
    std::string said = PixelIs(*picture, 0, 0, kActiveBorder, "the border") +
                       PixelIs(*picture, W - 1, H - 1, kActiveBorder, "the border") +
                       PixelIs(*picture, 1, 1, kActiveFill, "the frame") +
                       PixelIs(*picture, 2, H / 2, kActiveFill, "the frame") +
                       PixelIs(*picture, W / 2, H - 2, kActiveFill, "the frame") +
                       PixelIs(*picture, 3, 10, kActiveBorder, "the band's frame") +
                       PixelIs(*picture, W - 10, 17, kActiveBorder, "the band's frame") +
                       PixelIs(*picture, W - 10, 4, kActiveStep1, "the gradient") +
                       PixelIs(*picture, W - 10, 6, kActiveStep2, "the gradient") +
                       PixelIs(*picture, W - 5, 20, kFace, "the face");
    // The text's shadow is smoothed into the band at its edges: darker
    // than any step of the gradient.
    const auto shadow = [](const TRgbPixel& pixel) { return pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80; };
    if (!picture->Shows(kWhite, 8, 4, W / 2, 17) || !picture->ShowsWhere(shadow, 8, 4, W / 2, 17))
      said += "no caption text over its shadow; ";
    // Dragged by its caption, the window moves as far.
    const auto before = fScreen.WindowPlace(dialog);
    if (!before) return said + "no place";
    said += DragFrame(fScreen, dialog, 60, 9, 50, 40, kMove);
    const std::pair<int, int> wanted{before->first + 50, before->second + 40};
    if (!WaitUntil(dialog, [&] { return fScreen.WindowPlace(dialog) == wanted; }))
      said += "the window did not move with its caption";
    return said;
  });
  EXPECT_EQ(wrong, "");
}

TEST_F(CrashDialogLooksOnScreen, ExpandedTheBorderSizesTheWindowAndTheCaptionGreysBehindAnotherWindow) {
  const TWindowManager manager(fScreen);
  ASSERT_TRUE(manager.Running());
  const std::string wrong = InHost({TExceptionDialogType::edtCrashLog, true, false}, [&](const std::string& dialog) {
    const auto collapsed = SizeOnceCaptionDrawn(dialog);
    if (!collapsed) return std::string("no caption drawn");
    // Details, at the right of the row of buttons 32 pixels above the
    // client area's foot (no check-box area): the client area stands 3
    // pixels in from the sides and the foot.
    if (!fScreen.Click(dialog, collapsed->first - 3 - 5 - 10, 3 + 32 - 12, true))
      return std::string("no click on Details");
    // As kept by default: 745 x 468 with the frame.
    const std::pair<int, int> expanded{745, 468};
    if (!WaitUntil(dialog, [&] { return fScreen.WindowSize(dialog) == expanded; }))
      return std::string("Details did not expand the dialog");
    if (SizeOnceCaptionDrawn(dialog) != expanded) return std::string("no caption drawn");
    const std::unique_ptr<TPicture> picture = PictureOf(dialog);
    if (!picture || !picture->Read()) return std::string("no picture of the dialog");
    int W = picture->Width();
    const int H = picture->Height();
    // A sizing border: Inner framed all round, the client area from
    // (4, 19) on the face, the band's frame whole under the caption.
    std::string said = PixelIs(*picture, 0, H / 2, kActiveBorder, "the border") +
                       PixelIs(*picture, 2, H / 2, kActiveFill, "the frame") +
                       PixelIs(*picture, 3, H / 2, kActiveBorder, "Inner's frame") +
                       PixelIs(*picture, W - 4, H / 2, kActiveBorder, "Inner's frame") +
                       PixelIs(*picture, 5, H / 2, kFace, "the face") +
                       PixelIs(*picture, W - 10, 18, kActiveBorder, "the band's frame") +
                       PixelIs(*picture, W - 10, 17, kActiveStep1, "the gradient");
    // Its right edge dragged, the window widens and its frame follows.
    said += DragFrame(fScreen, dialog, W - 2, H / 2, 60, 0, kSizeFromTheRight);
    const std::pair<int, int> wider{W + 60, H};
    if (!WaitUntil(dialog, [&] { return fScreen.WindowSize(dialog) == wider; }))
      return said + "the border did not size the window";
    W += 60;
    const auto place = fScreen.WindowPlace(dialog);
    if (!place) return said + "no place";
    const fs::path png = fFolder / "screen.png";
    const auto framed_as = [&](const TRgbPixel& border, const TRgbPixel& fill, const TRgbPixel& step) {
      return [&, border, fill, step](const fs::path& shot) {
        const TPicture screen(shot);
        const int x = place->first, y = place->second;
        return screen.Pixel(x + W - 1, y + H / 2) == border && screen.Pixel(x + W - 4, y + H / 2) == border &&
               screen.Pixel(x + 1, y + 1) == fill && screen.Pixel(x + W - 10, y + 4) == step;
      };
    };
    if (!fScreen.WaitForPicture(png, framed_as(kActiveBorder, kActiveFill, kActiveStep1), kWindowMs))
      said += "the frame was not drawn at the new size; ";
    // Another window made active, away from the dialog: the caption and
    // frame turn grey.
    const TForeignWindow other(fScreen.Display(), 0, 0, 100, 100, "Other");
    const std::string other_window = fScreen.WaitForWindow("^Other$", kWindowMs);
    if (!other.Shown() || other_window.empty()) return said + "no other window";
    if (!fScreen.Run("xdotool windowmove --sync " + other_window + " 0 0 windowactivate --sync " + other_window))
      return said + "the other window was not made active";
    if (!fScreen.WaitForPicture(png, framed_as(kInactiveBorder, kInactiveFill, kInactiveStep1), kWindowMs))
      said += "the caption did not turn inactive; ";
    return said;
  });
  EXPECT_EQ(wrong, "");
}

TEST_F(CrashDialogLooksOnScreen, TheExceptionsMessageBoxStaysAboveAWindowRaisedAfterIt) {
  const TWindowManager manager(fScreen);
  ASSERT_TRUE(manager.Running());
  // Not top-most mode: the box is kept above all the same.
  const std::string wrong = InHost({TExceptionDialogType::edtMessageBox, false, false}, [&](const std::string& dialog) {
    const auto size = fScreen.WindowSize(dialog);
    if (!size || !fScreen.WaitForDrawing(dialog, 0, 0, size->first, size->second, kWindowMs))
      return std::string("the box was not drawn");
    // Seen by anything but the later window's white.
    return RaiseAWindowOver(fScreen, fFolder, dialog, true,
                            [](const TPicture& shot, int left, int top, int width, int height) {
                              const auto drawn = [](const TRgbPixel& pixel) { return pixel != kWhite; };
                              return shot.ShowsWhere(drawn, left, top, left + width, top + height);
                            });
  });
  EXPECT_EQ(wrong, "");
}

TEST_F(CrashDialogLooksOnScreen, WithTheOwnLookTheDetailedDialogsButtonsAreDrawnFlat) {
  for (const bool ownLook : {false, true}) {
    SCOPED_TRACE(ownLook ? "own look" : "desktop's look");
    const TWindowManager manager(fScreen);
    ASSERT_TRUE(manager.Running());
    const std::string wrong = InHost({TExceptionDialogType::edtCrashLog, ownLook, false}, [&](const std::string& dialog) {
      const auto size = ownLook ? SizeOnceCaptionDrawn(dialog) : fScreen.WindowSize(dialog);
      if (!size) return std::string("the dialog was not drawn");
      // Away from the buttons, which a screen frames under the pointer.
      if (!fScreen.PointAt(dialog, 10, 10)) return std::string("the pointer was not moved");
      // The client area's right and foot: inside the drawn frame, or the
      // window's.
      const int inset = ownLook ? 3 : 0;
      const int right = size->first - inset, bottom = size->second - inset;
      const auto place = fScreen.WindowPlace(dialog);
      if (!place) return std::string("no place");
      // The Details button's right end (its last columns) on the screen, 5
      // pixels in from the client area's right, 32 above its foot (no
      // check-box area) and 25 high, against the face beside its row.
      const int button_right = place->first + right - 5, button_top = place->second + bottom - 32;
      const auto flat = [&](const fs::path& shot) {
        const TPicture screen(shot);
        const TRgbPixel face = screen.Pixel(place->first + right - 2, button_top + 12);
        const auto off_face = [&face](const TRgbPixel& pixel) { return pixel != face; };
        return !screen.ShowsWhere(off_face, button_right - 4, button_top, button_right, button_top + 25);
      };
      // Taken again as the screen redraws, until it shows the look wanted.
      const fs::path png = fFolder / "screen.png";
      const bool shown =
          fScreen.WaitForPicture(png, [&](const fs::path& shot) { return flat(shot) == ownLook; }, kWindowMs);
      if (!shown) return std::string(ownLook ? "the button has a raised frame" : "the button is flat");
      return std::string();
    });
    EXPECT_EQ(wrong, "");
  }
}

}  // namespace
}  // namespace qm::platform::testing
