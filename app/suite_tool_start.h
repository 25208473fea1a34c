// Starting another program of the suite, in practice the controller when
// this program finds it is not running. The wait for the controller to
// become ready is bounded (about 30 seconds) and blocks between its looks,
// letting this program's messages through once per look: it never spins.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/types.h"
#include "platform/window/clock.h"

namespace qm::app {

// What starting a tool reaches outside this program; tests give their own.
struct TToolStarter {
  // The tool's program file; empty when it has none.
  std::function<std::string(platform::tool_type)> ToolFile;
  // Starts the program with the parameter text (none when empty); false
  // when it could not be started.
  std::function<bool(const std::string& file, const std::string& params)> Launch;
  // The controller's window, 0 while none is known.
  std::function<std::intptr_t()> ControllerWindow;
  // Whether the controller has finished starting (start-up adds: it holds
  // the suite's mutex).
  std::function<bool()> ControllerReady;
  platform::TClock* Clock = nullptr;
  int64_t WaitLimitMs = 30'000;
  int64_t LookIntervalMs = 100;

  // The system's: programs beside this one, the shared settings library,
  // the machine's clock.
  static TToolStarter System();
};

// Starts tool with the parameter text. True at once for the controller when
// its window is already known. False, silently, when the tool's program is
// missing or is no executable file. When the start fails the user is told
// "Can't start" with the file name (caption "Fatal Error") and the result is
// false. After starting the controller it waits until the controller is
// ready (true) or the wait limit has passed (false). A tool other than the
// controller has no way to report readiness, so its start is its success.
bool StartSuiteTool(platform::tool_type tool, const std::string& params, const TToolStarter& starter);

// Starts file as a process of its own with params as its one argument
// (none when empty); does not wait for it.
bool LaunchProgram(const std::string& file, const std::string& params);

}  // namespace qm::app
