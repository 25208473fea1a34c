// What the crash-report library asks of a window layer: the top-level
// windows with their owners, classes, styles and rectangles, the monitors'
// work areas, one step of the message loop and the clipboard. The library's
// window functions (facts_windows.h) are written over this interface so
// that they run unchanged on any window layer and under test with a fake.
//
// The headless layer, the default, has no windows, no monitors and no
// clipboard: every query answers "no window".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::crashreport {

// 0 is no window.
using TWindowHandle = uintptr_t;

struct TWindowRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const TWindowRect&, const TWindowRect&) = default;
};

// The rectangle of that size whose top-left corner is (x, y).
inline TWindowRect RectAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x, y, x + width, y + height};
}

struct TWindowPoint {
  int32_t x = 0, y = 0;
};

class TWindowSystem {
public:
  virtual ~TWindowSystem() = default;

  // Every top-level window, in the layer's enumeration order.
  virtual std::vector<TWindowHandle> TopLevelWindows() = 0;
  // The process that made the window; 0 when unknown.
  virtual uint32_t WindowProcess(TWindowHandle window) = 0;
  virtual bool IsVisible(TWindowHandle window) = 0;
  virtual bool IsIconic(TWindowHandle window) = 0;
  virtual std::optional<TWindowRect> WindowRect(TWindowHandle window) = 0;
  virtual TWindowHandle Owner(TWindowHandle window) = 0;
  virtual std::string ClassName(TWindowHandle window) = 0;
  virtual bool IsToolWindow(TWindowHandle window) = 0;
  virtual bool IsAppWindow(TWindowHandle window) = 0;
  virtual std::string WindowText(TWindowHandle window) = 0;
  virtual TWindowHandle DesktopWindow() = 0;
  virtual TWindowHandle ForegroundWindow() = 0;

  // The work area of the monitor nearest to the window, and the whole
  // rectangle of the monitor nearest to a point; none when the layer
  // cannot tell monitors apart.
  virtual std::optional<TWindowRect> MonitorWorkAreaOf(TWindowHandle window) = 0;
  virtual std::optional<TWindowRect> MonitorRectAt(TWindowPoint point) = 0;
  virtual TWindowRect PrimaryWorkArea() = 0;

  virtual void SetWindowBounds(TWindowHandle window, const TWindowRect& bounds) = 0;
  virtual void RequestRestore(TWindowHandle window) = 0;
  virtual void ShowNormal(TWindowHandle window) = 0;
  virtual void BringToFront(TWindowHandle window) = 0;
  // Takes one waiting message, other than a request to quit, and
  // dispatches it; false when there was none.
  virtual bool DispatchOneMessage() = 0;
  // False when the clipboard cannot be opened or refuses the text.
  virtual bool SetClipboardText(const std::string& text) = 0;
};

// A layer without a display.
class THeadlessWindowSystem final : public TWindowSystem {
public:
  std::vector<TWindowHandle> TopLevelWindows() override { return {}; }
  uint32_t WindowProcess(TWindowHandle) override { return 0; }
  bool IsVisible(TWindowHandle) override { return false; }
  bool IsIconic(TWindowHandle) override { return false; }
  std::optional<TWindowRect> WindowRect(TWindowHandle) override { return std::nullopt; }
  TWindowHandle Owner(TWindowHandle) override { return 0; }
  std::string ClassName(TWindowHandle) override { return {}; }
  bool IsToolWindow(TWindowHandle) override { return false; }
  bool IsAppWindow(TWindowHandle) override { return false; }
  std::string WindowText(TWindowHandle) override { return {}; }
  TWindowHandle DesktopWindow() override { return 0; }
  TWindowHandle ForegroundWindow() override { return 0; }
  std::optional<TWindowRect> MonitorWorkAreaOf(TWindowHandle) override { return std::nullopt; }
  std::optional<TWindowRect> MonitorRectAt(TWindowPoint) override { return std::nullopt; }
  TWindowRect PrimaryWorkArea() override { return {}; }
  void SetWindowBounds(TWindowHandle, const TWindowRect&) override {}
  void RequestRestore(TWindowHandle) override {}
  void ShowNormal(TWindowHandle) override {}
  void BringToFront(TWindowHandle) override {}
  bool DispatchOneMessage() override { return false; }
  bool SetClipboardText(const std::string&) override { return false; }
};

// The layer the library uses: the headless one until a window layer
// installs itself. Installing nullptr puts the headless layer back.
std::shared_ptr<TWindowSystem> CurrentWindowSystem();
void InstallWindowSystem(std::shared_ptr<TWindowSystem> system);

}  // namespace qm::crashreport
