// keywords: the key-words tool. It starts as a program of the suite (the
// crash-report handlers, the shared settings, the controller when one is
// installed) and reads its command line at the first idle moment:
//
//   keywords [/log [log file]] [-C|-F|-G|-I|-K|-W] [file to open]
//
// The main window does not exist yet, so a key-word list or database named
// on the command line is read and summed up on standard output; messages
// go to standard error. The exit status is 0 when there was nothing to open
// or the file was opened, 1 when it could not be.
#include <iostream>

#include "app/command_line_start.h"
#include "app/headless_opener.h"
#include "app/startup.h"
#include "crashreport/capture/startup_library.h"
#include "crashreport/report/wire_report_steps.h"

namespace {

// The crash-report library runs from the first step of the program to its
// last: every uncaught exception and fatal signal in between ends in a
// report.
struct TCrashReporting {
  TCrashReporting() {
    qm::crashreport::StartCrashLogLibrary();
    qm::crashreport::InstallCrashReportSteps();
  }
  ~TCrashReporting() { qm::crashreport::StopCrashLogLibrary(); }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace qm::app;
  const TCommandLineParams params(argv + 1, argv + argc);
  const TCrashReporting crash_reporting;
  TProgramStartUp startup;
  startup.BindToSuite();
  qm::platform::TApplication& application = startup.CreateApplication();

  THeadlessOpener opener(std::cout);
  TFirstIdleOutcome outcome = TFirstIdleOutcome::NothingToOpen;
  startup.Run([&] {
    TQMParamsFound found;
    outcome = StartUpOnFirstIdle(params, opener, found);
    // With no main window to keep open, the run ends here.
    application.Terminate();
  });
  return outcome == TFirstIdleOutcome::Failed ? 1 : 0;
}
