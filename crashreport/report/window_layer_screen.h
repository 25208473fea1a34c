// The program's own window layer as the crash-report library's screen: its
// forms are the top-level windows (the shown ones visible), the monitors
// are the layer's screen's. On a desktop that lets its screen be read
// (platform/window/desktop_pictures.h) the windows stand where the desktop
// shows them and a screenshot is what the screen shows of the program's
// windows, with the mouse pointer; otherwise (headless, or when the screen
// cannot be read) the forms stand at their places on the layer's screen
// and a screenshot is each shown form painting itself into the picture,
// bottom to top, on black. Either way nothing of another program reaches
// the picture. The form in front is the active one, else the main form
// (without a screen no form is ever activated); the report's active
// controls are that form and its active control, which the screenshot
// frames in red.
#pragma once

#include "crashreport/report/facts_window_system.h"
#include "crashreport/report/screenshot_grabber.h"

namespace qm::crashreport {

class TWindowLayerSystem final : public TWindowSystem {
public:
  std::vector<TWindowHandle> TopLevelWindows() override;
  uint32_t WindowProcess(TWindowHandle window) override;
  bool IsVisible(TWindowHandle window) override;
  bool IsIconic(TWindowHandle) override { return false; }
  std::optional<TWindowRect> WindowRect(TWindowHandle window) override;
  TWindowHandle Owner(TWindowHandle) override { return 0; }
  std::string ClassName(TWindowHandle window) override;
  bool IsToolWindow(TWindowHandle) override { return false; }
  bool IsAppWindow(TWindowHandle window) override { return IsVisible(window); }
  std::string WindowText(TWindowHandle window) override;
  TWindowHandle DesktopWindow() override;
  TWindowHandle ForegroundWindow() override;
  std::optional<TWindowRect> MonitorWorkAreaOf(TWindowHandle window) override;
  std::optional<TWindowRect> MonitorRectAt(TWindowPoint point) override;
  TWindowRect PrimaryWorkArea() override;
  // Places a form (its own dialogs) with its window's top-left corner at
  // the rectangle's; the form keeps the size its layout gave it, which the
  // rectangle's size is with the window's frame.
  void SetWindowBounds(TWindowHandle window, const TWindowRect& rect) override;
  // The library does not restore or raise the program's forms, nor run the
  // loop of the thread it reports on.
  void RequestRestore(TWindowHandle) override {}
  void ShowNormal(TWindowHandle) override {}
  void BringToFront(TWindowHandle) override {}
  bool DispatchOneMessage() override { return false; }
  bool SetClipboardText(const std::string& text) override;
};

class TWindowLayerScreenGrabber final : public TScreenGrabber {
public:
  bool Grab(const TWindowRect& area, TRgbImage& picture) override;
  // None headless: the layer has no pointer of its own.
  std::optional<TWindowPoint> CursorPosition() override;
  std::optional<TCursorImage> CurrentCursor() override;
};

// Installs both for the program.
void InstallWindowLayerScreen();

}  // namespace qm::crashreport
