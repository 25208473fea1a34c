// keywords: the key-words tool. It starts as a program of the suite (the
// crash-report handlers, the shared settings, the controller when one is
// installed), makes its main window with its jobs and reads its command
// line at the first idle moment:
//
//   keywords [/log [log file]] [-C|-F|-G|-I|-K|-W] [file]    (--help: usage)
//
// A key-word list or database named on the command line is opened into
// its pages, a plain text has key words made of it against the reference
// corpus of the settings; the number of key words (or database entries)
// shown is written on standard output, messages go to standard error. On a
// screen ($DISPLAY or $WAYLAND_DISPLAY, unless QM_PLATFORM=headless) the
// window stays until it is closed; with no screen the run ends after that
// first idle moment, unless a script ($QM_SCRIPT) drives it. Only a run on
// the screen loads the screen's libraries (app/screen_module.h). The exit
// status is 0 when there was nothing to open or the file was opened, 1 when
// it could not be, 2 for an option the program does not take (said on
// standard error, pointing to --help).
#include <iostream>
#include <memory>

#include "app/keywords_program.h"
#include "app/main/program_build.h"
#include "app/screen_module.h"
#include "crashreport/capture/startup_library.h"
#include "crashreport/report/dialog_forms.h"
#include "crashreport/report/window_layer_screen.h"
#include "crashreport/report/wire_report_steps.h"

namespace {

// The crash-report library runs from the first step of the program to its
// last: every uncaught exception and fatal signal in between ends in a
// report. Its dialogs are forms of the program's window layer (asked
// through the message responder when no one could answer a form), and its
// screen is the window layer.
struct TCrashReporting {
  TCrashReporting() {
    qm::crashreport::StartCrashLogLibrary();
    qm::app::NoteProgramBuild();
    qm::crashreport::InstallCrashReportSteps();
    qm::crashreport::InstallWindowLayerDialogs();
    qm::crashreport::InstallWindowLayerScreen();
  }
  ~TCrashReporting() {
    qm::crashreport::RemoveWindowLayerDialogs();
    qm::crashreport::StopCrashLogLibrary();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const qm::app::TCommandLineParams params(argv + 1, argv + argc);
  if (qm::app::AsksForUsage(params) || !qm::app::WhyCommandLineRefused(params).empty())
    return qm::app::RunKeywordsProgram(params, std::cout);
  const TCrashReporting crash_reporting;
  // Outlives the application, whose forms have windows on it.
  const qm::app::TScreenModule display;
  return qm::app::RunKeywordsProgram(params, std::cout, display.OnScreen());
}
