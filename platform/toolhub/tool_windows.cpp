// The tool-window registrations of this process.
#include "platform/toolhub/tool_windows.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/toolhub/toolhub.h"

namespace qm::platform {

namespace {

// Keeps, for each tool number, its registered main windows and its active main and child window in
// one process-wide TRegistrations. The calls reach it through Registrations() and WindowsOf(), so
// they share the same state. Setting an active window neither requires nor makes a registration.
struct TToolWindows {
  std::vector<std::intptr_t> main_windows;
  std::intptr_t active_main = 0;
  std::intptr_t active_child = 0;
};

struct TRegistrations {
  int32_t sharing_tool = -1;
  std::map<int32_t, TToolWindows> tools;
};

TRegistrations& Registrations() {
  static TRegistrations registrations;
  return registrations;
}

// The map adds an empty entry for a tool it has not met, so a getter for an unknown tool gives 0.
TToolWindows& WindowsOf(int32_t tool) { return Registrations().tools[tool]; }

}  // namespace

void SetupToolhubSharing(int32_t tool) { Registrations().sharing_tool = tool; }
int32_t SharingTool() { return Registrations().sharing_tool; }

void SetNewWnd(int32_t tool, std::intptr_t window) {
  if (window == 0) return;
  std::vector<std::intptr_t>& windows = WindowsOf(tool).main_windows;
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

void UnSetWnd(int32_t tool, std::intptr_t window) {
  TToolWindows& windows = WindowsOf(tool);
  std::erase(windows.main_windows, window);
  // The active windows are compared apart from the list, since a window can be active without
  // being in it.
  if (windows.active_main == window) windows.active_main = 0;
  if (windows.active_child == window) windows.active_child = 0;
}

void SetActiveMainToolWindow(int32_t tool, std::intptr_t window) { WindowsOf(tool).active_main = window; }
void SetActiveChildToolWindow(int32_t tool, std::intptr_t window) { WindowsOf(tool).active_child = window; }
std::intptr_t GetActiveMainToolWindow(int32_t tool) { return WindowsOf(tool).active_main; }
std::intptr_t GetActiveChildToolWindow(int32_t tool) { return WindowsOf(tool).active_child; }

int32_t GetToolsOpen(int32_t tool) { return static_cast<int32_t>(WindowsOf(tool).main_windows.size()); }

// The bound tool in sharing_tool is kept.
void ForgetToolWindows() { Registrations().tools.clear(); }

// GetShellWnd() in toolhub.cpp returns 0, so this gives false.
bool GetQShellInitialised() { return GetShellWnd() != 0; }

void SetAllDefaults() { ResetSettingsToDefaults(); }

}  // namespace qm::platform
