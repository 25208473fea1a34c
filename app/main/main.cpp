// keywords: the key-words tool. It starts as a program of the suite (the
// crash-report handlers, the shared settings, the controller when one is
// installed) and reads its command line at the first idle moment:
//
//   keywords [/log [log file]] [-C|-F|-G|-I|-K|-W] [file to open]
//
// After start-up the main window is made and joined to its jobs; a
// key-word list or database named on the command line is opened into its
// pages and the number of key words (or database entries) it shows is
// written on standard output; messages go to standard error. On a screen
// ($DISPLAY or $WAYLAND_DISPLAY, unless QM_PLATFORM=headless) the window
// stays until it is closed; with no screen the run ends after that first
// idle moment. The exit status is 0
// when there was nothing to open or the file was opened, 1 when it could
// not be.
#include <iostream>
#include <memory>
#include <optional>

#include "app/command_line_start.h"
#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "app/tool_data_module.h"
#include "app/startup.h"
#include "crashreport/capture/startup_library.h"
#include "crashreport/report/dialog_responder_view.h"
#include "crashreport/report/window_layer_screen.h"
#include "crashreport/report/wire_report_steps.h"
#include "platform/gtk/screen_display.h"
#include "platform/window/script_driver.h"

namespace {

// The crash-report library runs from the first step of the program to its
// last: every uncaught exception and fatal signal in between ends in a
// report. Its dialogs are asked through the program's message responder,
// and its screen is the program's window layer.
struct TCrashReporting {
  TCrashReporting() {
    qm::crashreport::StartCrashLogLibrary();
    qm::crashreport::InstallCrashReportSteps();
    qm::crashreport::InstallExceptionDialogView(std::make_shared<qm::crashreport::TResponderExceptionDialogView>());
    qm::crashreport::InstallWindowLayerScreen();
  }
  ~TCrashReporting() { qm::crashreport::StopCrashLogLibrary(); }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace qm::app;
  const TCommandLineParams params(argv + 1, argv + argc);
  const TCrashReporting crash_reporting;
  // Outlives the application, whose forms have windows on it.
  const qm::platform::TScreenDisplay display;
  // Made after the suite is joined, but outlives the window the start-up's
  // application owns.
  std::optional<TDataModuleQuillmark> data_module;
  TProgramStartUp startup;
  startup.BindToSuite();
  qm::platform::TApplication& application = startup.CreateApplication();

  REzuzOdeZadaz& window = application.CreateForm<REzuzOdeZadaz>(data_module.emplace());
  WireMainWindow(window);
  TMainWindowOpener opener(window, std::cout);
  TFirstIdleOutcome outcome = TFirstIdleOutcome::NothingToOpen;
  startup.Run([&] {
    TQMParamsFound found;
    outcome = StartUpOnFirstIdle(params, opener, found);
    // Without a screen the run ends here, unless a script ($QM_SCRIPT)
    // drives the program; on a screen it stays for its user.
    qm::platform::FollowScriptOrTerminate(application, display.OnScreen());
  });
  return outcome == TFirstIdleOutcome::Failed ? 1 : 0;
}
