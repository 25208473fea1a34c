// The library's window functions: finding the program's main window and the
// bounds of all its windows (for the screenshot), restoring a minimised main
// window before a dialog, the foreground guard's snapshot of the process's
// windows, placing and sizing dialogs on the active monitor, and putting
// text on the clipboard. All of them work through CurrentWindowSystem(), so
// without a display they find no window and do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

// The class name of the framework's hidden application window, whose owned
// windows still count as main-window candidates.
inline constexpr const char* kApplicationWindowClass = "TApplication";
// The class name of the development environment's main window.
inline constexpr const char* kIDEWindowClass = "TAppBuilder";

// The first top-level window of the process that passes
// IsMainWindowCandidate; 0 when there is none.
TWindowHandle MainWindowOfProcess(uint32_t pid);
// Visible, with an area, owned by nobody (looking through one tool-window
// owner) but the desktop or the application window, and not a tool window
// unless it is also an application window.
bool IsMainWindowCandidate(TWindowHandle window);
bool ProcessHasIDEWindow(uint32_t pid);
// The rectangle around every visible top-level window of the process with a
// positive width; (-1, -1, -1, -1) when there is none.
TWindowRect ProcessWindowsBounds(uint32_t pid);

// Brings back a minimised main window of this process.
void RestoreMainWindow();
// Dispatches one waiting message; a fault inside it is swallowed.
void PumpOneMessage();

// The foreground guard: the process's windows before a dialog is shown.
void SnapshotProcessWindows(std::vector<TWindowHandle>& list);
bool IsOwnProcessWindow(TWindowHandle window);
// Not in the snapshot most recently taken into ProcessWindowsSnapshot().
bool IsNewWindow(TWindowHandle window);
std::vector<TWindowHandle>& ProcessWindowsSnapshot();

// Placement: centred in the rectangle, rounding toward zero.
void CenterInWorkArea(TWindowHandle window, const TWindowRect& area);
void CenterOnActiveMonitor(TWindowHandle window, int32_t width, int32_t height);
TWindowRect ActiveMonitorWorkArea();
TWindowRect WorkAreaOfWindow(TWindowHandle window);
// The top-left of the monitor of the rectangle's top-left corner and the
// bottom-right of the monitor of its bottom-right corner; false, and the
// rectangle unchanged, when a monitor cannot be found.
bool MonitorBoundsOfCorners(TWindowRect& rect);
void GrowWindowHeight(TWindowHandle window, int32_t delta);
std::string ReadDialogItemText(TWindowHandle item);

// Nothing for an empty text; failures are not reported.
void CopyTextToClipboard(const std::string& text);

}  // namespace qm::crashreport
