// The start-up sequence and its shut-down.
#include "app/startup.h"

#include "app/crash_handlers.h"
#include "app/crash_main_loop.h"
#include "app/shared_settings_binding.h"
#include "app/suite_link.h"
#include "platform/rt/tables.h"
#include "platform/services/controller_link.h"
#include "textinput/font_stuff.h"

namespace qm::app {

namespace {

// Fills what the caller left empty with the system's own. The controller
// takes the suite's mutex as it starts, so holding it counts as ready too:
// the shared settings of this system cannot tell across processes.
TToolStarter Completed(TToolStarter given, const std::string& mutex_path) {
  // Only empty members are replaced, so a caller can supply just a Clock and keep the rest of the
  // system's. WaitLimitMs and LookIntervalMs stay as given.
  const TToolStarter system = TToolStarter::System();
  if (!given.ToolFile) given.ToolFile = system.ToolFile;
  if (!given.Launch) given.Launch = system.Launch;
  if (!given.ControllerWindow) given.ControllerWindow = system.ControllerWindow;
  if (!given.ControllerReady)
    given.ControllerReady = [ready = system.ControllerReady, mutex_path] {
      // Each look opens the lock file afresh and closes it at once, and only while the shared
      // settings still answer no.
      return ready() || TSuiteMutex::Open(mutex_path) != nullptr;
    };
  if (given.Clock == nullptr) given.Clock = system.Clock;
  return given;
}

}  // namespace

TProgramStartUp::TProgramStartUp(TStartUpSystem system) : fSystem(std::move(system)) {
  // The path must be settled first, because Completed copies it into the readiness check.
  if (fSystem.mutex_path.empty()) fSystem.mutex_path = SuiteMutexPath();
  fSystem.starter = Completed(std::move(fSystem.starter), fSystem.mutex_path);
}

TProgramStartUp::~TProgramStartUp() {
  // The main-loop hook is left while the application still exists. Without BindToSuite the rest is
  // skipped. UnregisterToolWindow comes before UnbindSharedSettings because it still tells the
  // shared library about the window.
  if (fApplication) LeaveCrashReportsFromMainLoop();
  fApplication.reset();
  if (!fBound) return;
  UnregisterToolWindow();
  UnbindSharedSettings();
  RemoveCrashHandlers();
  platform::SetControllerLink(nullptr);
}

void TProgramStartUp::BindToSuite() {
  InstallCrashHandlers();
  BindSharedSettings(fSystem.tool);
  textinput::FontStuff();
  platform::global_own_HWnd = 0;
  InstallWindowControllerLink();
  // Set before the controller is sought, so the destructor undoes the binding even if that search
  // throws.
  fBound = true;
  fSuiteMutex = TSuiteMutex::Open(fSystem.mutex_path);
  // The mutex is not opened again after a start, so ControllerWasRunning stays false even when
  // ControllerStarted is true.
  if (!fSuiteMutex)
    fControllerStarted = StartSuiteTool(platform::tool_type::Controller, "", fSystem.starter);
}

platform::TApplication& TProgramStartUp::CreateApplication() {
  fApplication = std::make_unique<platform::TApplication>();
  SetApplicationTitle(*fApplication, fSystem.tool);
  JoinCrashReportsToMainLoop();
  return *fApplication;
}

void TProgramStartUp::Run(std::function<void()> first_idle) {
  // An application made earlier is reused, with its handlers other than OnIdle kept.
  platform::TApplication& application = fApplication ? *fApplication : CreateApplication();
  application.OnIdle = [&application, first_idle = std::move(first_idle)] {
    application.OnIdle = nullptr;
    if (first_idle) first_idle();
  };
  application.Run();
}

void SetApplicationTitle(platform::TApplication& application, platform::tool_type tool) {
  application.Title = platform::Tool_Name(tool);
}

}  // namespace qm::app
