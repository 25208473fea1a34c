// Window functions over the installed window layer.
#include "crashreport/report/facts_windows.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace qm::crashreport {
namespace {

// Finds, measures, restores and places windows by asking the layer that CurrentWindowSystem()
// returns at the time of the call, so a newly installed layer serves the next call. Main-window
// searches walk the top-level windows in enumeration order and stop at the first match. Dialog
// placement goes from the foreground window to its monitor's work area and then to new bounds. The
// one state kept here is the window list behind ProcessWindowsSnapshot(), which must be filled
// before IsNewWindow can tell old windows from new.
uint32_t CurrentProcessId() { return uint32_t(getpid()); }

bool WindowHasArea(TWindowSystem& system, TWindowHandle window) {
  const auto rect = system.WindowRect(window);
  return rect && rect->Width() > 0 && rect->Height() > 0;
}

// An owner that is absent, the desktop or the application window does not disqualify the window it
// owns.
bool IsOwnerThatCounts(TWindowSystem& system, TWindowHandle owner) {
  return owner != 0 && owner != system.DesktopWindow() && system.ClassName(owner) != kApplicationWindowClass;
}

}  // namespace

bool IsMainWindowCandidate(TWindowHandle window) {
  const auto system = CurrentWindowSystem();
  if (!system->IsVisible(window) || !WindowHasArea(*system, window))
    return false;
  // Looks through one tool-window owner only: a window owned by a tool window that is itself
  // unowned passes, while one whose tool window belongs to an ordinary window is rejected below.
  TWindowHandle owner = system->Owner(window);
  if (IsOwnerThatCounts(*system, owner) && system->IsToolWindow(owner))
    owner = system->Owner(owner);
  if (IsOwnerThatCounts(*system, owner))
    return false;
  return !(system->IsToolWindow(window) && !system->IsAppWindow(window));
}

TWindowHandle MainWindowOfProcess(uint32_t pid) {
  const auto system = CurrentWindowSystem();
  for (TWindowHandle window : system->TopLevelWindows())
    if (system->WindowProcess(window) == pid && IsMainWindowCandidate(window))
      return window;
  return 0;
}

bool ProcessHasIDEWindow(uint32_t pid) {
  // The layer reports process 0 for a window whose process is unknown, so without this test pid 0
  // would match such windows.
  if (pid == 0)
    return false;
  const auto system = CurrentWindowSystem();
  for (TWindowHandle window : system->TopLevelWindows())
    if (system->WindowProcess(window) == pid && system->ClassName(window) == kIDEWindowClass)
      return true;
  return false;
}

TWindowRect ProcessWindowsBounds(uint32_t pid) {
  const auto system = CurrentWindowSystem();
  // The edges start inside out, so the first counted window replaces all four. Windows (0, 0, 100,
  // 50) and (80, -20, 200, 40) give (0, -20, 200, 50).
  TWindowRect bounds{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
  bool counted = false;
  for (TWindowHandle window : system->TopLevelWindows()) {
    if (system->WindowProcess(window) != pid || !system->IsVisible(window))
      continue;
    const auto rect = system->WindowRect(window);
    if (!rect || rect->Width() <= 0)
      continue;
    bounds.left = std::min(bounds.left, rect->left);
    bounds.top = std::min(bounds.top, rect->top);
    bounds.right = std::max(bounds.right, rect->right);
    bounds.bottom = std::max(bounds.bottom, rect->bottom);
    counted = true;
  }
  // Without a counted window the inside-out start values would escape, so the caller gets the -1
  // rectangle, whose width and height are 0.
  return counted ? bounds : TWindowRect{-1, -1, -1, -1};
}

void RestoreMainWindow() {
  const TWindowHandle main = MainWindowOfProcess(CurrentProcessId());
  const auto system = CurrentWindowSystem();
  // A main window that is not minimised is left as it is and is not brought to the front either.
  if (main == 0 || !system->IsIconic(main))
    return;
  system->RequestRestore(main);
  // Dispatching one message here gives a waiting restore request a chance to be handled before the
  // window is shown and raised.
  PumpOneMessage();
  system->ShowNormal(main);
  system->BringToFront(main);
}

void PumpOneMessage() {
  try {
    CurrentWindowSystem()->DispatchOneMessage();
  } catch (...) {
    // A handler that fails while a report is prepared must not end it.
  }
}

// Replaces the list's old content. IsNewWindow sees the result only when the list passed in is the
// one from ProcessWindowsSnapshot().
void SnapshotProcessWindows(std::vector<TWindowHandle>& list) {
  list.clear();
  for (TWindowHandle window : CurrentWindowSystem()->TopLevelWindows())
    if (IsOwnProcessWindow(window))
      list.push_back(window);
}

bool IsOwnProcessWindow(TWindowHandle window) {
  return CurrentWindowSystem()->WindowProcess(window) == CurrentProcessId();
}

// The list is created on first use and handed out by reference, so all callers share and may
// change it. Nothing here locks it; callers on several threads must take turns.
std::vector<TWindowHandle>& ProcessWindowsSnapshot() {
  static std::vector<TWindowHandle> snapshot;
  return snapshot;
}

// Until a snapshot is taken the list is empty and any window counts as new.
bool IsNewWindow(TWindowHandle window) {
  const auto& snapshot = ProcessWindowsSnapshot();
  return std::find(snapshot.begin(), snapshot.end(), window) == snapshot.end();
}

void CenterInWorkArea(TWindowHandle window, const TWindowRect& area) {
  const auto system = CurrentWindowSystem();
  const auto rect = system->WindowRect(window);
  if (!rect)
    return;
  // Half of the spare space goes before the window: an area 1920 wide and a window 800 wide give
  // an offset of 560. A window larger than the area gets a negative offset and sticks out on both
  // sides; 100 minus 205 gives -52.
  const int32_t x = area.left + (area.Width() - rect->Width()) / 2;
  const int32_t y = area.top + (area.Height() - rect->Height()) / 2;
  system->SetWindowBounds(window, TWindowRect{x, y, x + rect->Width(), y + rect->Height()});
}

// Sets the size as well as the position, unlike CenterInWorkArea, which keeps the window's present
// size.
void CenterOnActiveMonitor(TWindowHandle window, int32_t width, int32_t height) {
  const TWindowRect area = ActiveMonitorWorkArea();
  const int32_t x = area.left + (area.Width() - width) / 2;
  const int32_t y = area.top + (area.Height() - height) / 2;
  CurrentWindowSystem()->SetWindowBounds(window, TWindowRect{x, y, x + width, y + height});
}

TWindowRect ActiveMonitorWorkArea() {
  const auto system = CurrentWindowSystem();
  const TWindowHandle foreground = system->ForegroundWindow();
  // With no foreground window the desktop window stands in, so a monitor can still be looked up.
  return WorkAreaOfWindow(foreground != 0 ? foreground : system->DesktopWindow());
}

TWindowRect WorkAreaOfWindow(TWindowHandle window) {
  const auto system = CurrentWindowSystem();
  if (const auto area = system->MonitorWorkAreaOf(window))
    return *area;
  return system->PrimaryWorkArea();
}

bool MonitorBoundsOfCorners(TWindowRect& rect) {
  const auto system = CurrentWindowSystem();
  const auto first = system->MonitorRectAt(TWindowPoint{rect.left, rect.top});
  const auto second = system->MonitorRectAt(TWindowPoint{rect.right, rect.bottom});
  // Both monitors are looked up before the rectangle is written, which keeps it unchanged on
  // failure. With two 1920 by 1080 monitors side by side, corners (100, 100) and (2500, 900) give
  // (0, 0, 3840, 1080).
  if (!first || !second)
    return false;
  rect = TWindowRect{first->left, first->top, second->right, second->bottom};
  return true;
}

void GrowWindowHeight(TWindowHandle window, int32_t delta) {
  const auto system = CurrentWindowSystem();
  if (auto rect = system->WindowRect(window)) {
    // Only the bottom edge moves, so the top-left corner stays put; a negative delta shrinks the
    // window.
    rect->bottom += delta;
    system->SetWindowBounds(window, *rect);
  }
}

std::string ReadDialogItemText(TWindowHandle item) { return CurrentWindowSystem()->WindowText(item); }

void CopyTextToClipboard(const std::string& text) {
  // An empty text leaves the clipboard's present content alone.
  if (!text.empty())
    CurrentWindowSystem()->SetClipboardText(text);
}

}  // namespace qm::crashreport
