// A window layer for the tests: windows described by a table, monitors by a
// list of rectangles, and a record of what the library asked the layer to do.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <map>
#include <vector>

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport::testing {

// The windows of this process are the program's own.
inline const uint32_t kOwnPid = uint32_t(getpid());

struct TFakeWindow {
  TFakeWindow(uint32_t pid = 0, bool visible = true, bool iconic = false, std::optional<TWindowRect> rect = {},
              TWindowHandle owner = 0, std::string className = {}, bool toolWindow = false, bool appWindow = false)
      : pid(pid), visible(visible), iconic(iconic), rect(rect), owner(owner), className(std::move(className)),
        toolWindow(toolWindow), appWindow(appWindow) {}

  uint32_t pid = 0;
  bool visible = true;
  bool iconic = false;
  std::optional<TWindowRect> rect;
  TWindowHandle owner = 0;
  std::string className;
  bool toolWindow = false;
  bool appWindow = false;
  std::string text;
};

class TFakeWindowSystem final : public TWindowSystem {
public:
  std::map<TWindowHandle, TFakeWindow> windows;  // enumeration order = handle order
  TWindowHandle desktop = 0;
  TWindowHandle foreground = 0;
  std::vector<TWindowRect> monitors;  // whole monitor rectangles
  TWindowRect primaryWorkArea{};
  std::vector<std::string> calls;
  std::optional<std::string> clipboard;
  int waitingMessages = 0;

  std::vector<TWindowHandle> TopLevelWindows() override {
    std::vector<TWindowHandle> list;
    for (const auto& [handle, window] : windows)
      if (handle != desktop)
        list.push_back(handle);
    return list;
  }
  uint32_t WindowProcess(TWindowHandle w) override { return Find(w) ? Find(w)->pid : 0; }
  bool IsVisible(TWindowHandle w) override { return Find(w) && Find(w)->visible; }
  bool IsIconic(TWindowHandle w) override { return Find(w) && Find(w)->iconic; }
  std::optional<TWindowRect> WindowRect(TWindowHandle w) override {
    return Find(w) ? Find(w)->rect : std::nullopt;
  }
  TWindowHandle Owner(TWindowHandle w) override { return Find(w) ? Find(w)->owner : 0; }
  std::string ClassName(TWindowHandle w) override { return Find(w) ? Find(w)->className : ""; }
  bool IsToolWindow(TWindowHandle w) override { return Find(w) && Find(w)->toolWindow; }
  bool IsAppWindow(TWindowHandle w) override { return Find(w) && Find(w)->appWindow; }
  std::string WindowText(TWindowHandle w) override { return Find(w) ? Find(w)->text : ""; }
  TWindowHandle DesktopWindow() override { return desktop; }
  TWindowHandle ForegroundWindow() override { return foreground; }
  std::optional<TWindowRect> MonitorWorkAreaOf(TWindowHandle w) override {
    const auto rect = WindowRect(w);
    return rect ? MonitorRectAt(TWindowPoint{rect->left, rect->top}) : std::nullopt;
  }
  std::optional<TWindowRect> MonitorRectAt(TWindowPoint p) override {
    for (const TWindowRect& m : monitors)
      if (p.x >= m.left && p.x <= m.right && p.y >= m.top && p.y <= m.bottom)
        return m;
    return std::nullopt;
  }
  TWindowRect PrimaryWorkArea() override { return primaryWorkArea; }
  void SetWindowBounds(TWindowHandle w, const TWindowRect& r) override {
    calls.push_back("bounds");
    if (Find(w))
      windows[w].rect = r;
  }
  void RequestRestore(TWindowHandle) override { calls.push_back("restore"); }
  void ShowNormal(TWindowHandle) override { calls.push_back("show"); }
  void BringToFront(TWindowHandle) override { calls.push_back("front"); }
  bool DispatchOneMessage() override {
    calls.push_back("pump");
    if (waitingMessages == 0)
      return false;
    --waitingMessages;
    return true;
  }
  bool SetClipboardText(const std::string& text) override {
    clipboard = text;
    return true;
  }

private:
  const TFakeWindow* Find(TWindowHandle w) const {
    const auto it = windows.find(w);
    return it == windows.end() ? nullptr : &it->second;
  }
};

// Installs a fake layer for one test and puts the headless one back after.
class TInstalledFakeWindows {
public:
  TInstalledFakeWindows() : fake(std::make_shared<TFakeWindowSystem>()) { InstallWindowSystem(fake); }
  ~TInstalledFakeWindows() { InstallWindowSystem(nullptr); }
  std::shared_ptr<TFakeWindowSystem> fake;
};

}  // namespace qm::crashreport::testing
