// The program's start-up, in the order the suite expects: the crash-report
// handlers, the shared settings bound for this tool, no own window yet, the
// suite's mutex looked for and, when the controller is not running, the
// controller started (and waited for, within bounds); then the application
// object titled with the tool's name and its message loop. The destructor
// undoes the steps in reverse order, as the units' shut-down does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/suite_mutex.h"
#include "app/suite_tool_start.h"
#include "platform/rt/types.h"
#include "platform/window/application.h"

namespace qm::app {

// What start-up reaches outside the program; tests give their own.
struct TStartUpSystem {
  platform::tool_type tool = platform::tool_type::KeyWordsTool;
  std::string mutex_path;  // empty: SuiteMutexPath()
  TToolStarter starter;    // empty members: TToolStarter::System()'s
};

class TProgramStartUp {
 public:
  explicit TProgramStartUp(TStartUpSystem system = {});
  ~TProgramStartUp();
  TProgramStartUp(const TProgramStartUp&) = delete;
  TProgramStartUp& operator=(const TProgramStartUp&) = delete;

  // Everything before the first window: handlers, shared settings, the
  // mutex, the controller. Never fails: without a controller the program
  // goes on alone.
  void BindToSuite();
  // Whether the suite's mutex was held (the controller was running).
  bool ControllerWasRunning() const { return fSuiteMutex != nullptr; }
  // Whether the controller was started and became ready.
  bool ControllerStarted() const { return fControllerStarted; }

  // The application object, titled with the tool's name.
  platform::TApplication& CreateApplication();
  platform::TApplication* Application() const { return fApplication.get(); }

  // Runs the message loop; first_idle runs once, at the first moment the
  // queue is empty (where the command line is read). Returns once the loop
  // is terminated.
  void Run(std::function<void()> first_idle);

 private:
  TStartUpSystem fSystem;
  // Kept for the whole run: it is what ties this program to the running
  // controller.
  std::unique_ptr<TSuiteMutex> fSuiteMutex;
  bool fControllerStarted = false;
  bool fBound = false;
  std::unique_ptr<platform::TApplication> fApplication;
};

// The application's title: the tool's name.
void SetApplicationTitle(platform::TApplication& application, platform::tool_type tool);

}  // namespace qm::app
