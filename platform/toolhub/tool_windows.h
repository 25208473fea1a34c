// The windows of the suite's tools as the shared settings library keeps
// them: the main windows each tool has registered, the tool's active main
// and child window, and whether the controller has finished starting.
//
// On this system every tool runs in a process of its own and the library
// shares nothing between processes, so what is kept here is what this
// program registered; the controller is known only through GetShellWnd().
#pragma once

#include <cstdint>

namespace qm::platform {

// Binds the library for tool: the tool whose calls follow. Once per run,
// before any other call of the tool.
void SetupToolhubSharing(int32_t tool);
// The tool bound last; -1 before any binding.
int32_t SharingTool();

// Registers a main window of tool (twice the same window counts once).
void SetNewWnd(int32_t tool, std::intptr_t window);
// Forgets it; when it was the active main or child window, that becomes 0.
void UnSetWnd(int32_t tool, std::intptr_t window);
void SetActiveMainToolWindow(int32_t tool, std::intptr_t window);
void SetActiveChildToolWindow(int32_t tool, std::intptr_t window);
// Non-zero once the tool has an active main window.
std::intptr_t GetActiveMainToolWindow(int32_t tool);
std::intptr_t GetActiveChildToolWindow(int32_t tool);
// How many main windows of tool are registered.
int32_t GetToolsOpen(int32_t tool);
// Forgets every registration (tests, and a controller that starts afresh).
void ForgetToolWindows();

// Whether the controller has started and can take requests: it can once
// its window is known.
bool GetQShellInitialised();

// Every shared setting back to its default; only the controller calls it,
// when it starts with no controller window known.
void SetAllDefaults();

}  // namespace qm::platform
