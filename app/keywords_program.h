// TKeywordsProgram: the key-words program as `keywords` runs it, made in
// one place so that tests build exactly what a person runs: the suite
// joined, the key-word computations installed (lists, plots, the batch
// workbook writer), the application with its data module and the main
// window with its jobs. Run reads the command line at the first idle
// moment; then a script ($QM_SCRIPT, whose transcript tells what opening
// the named file showed) may drive the program, a screen keeps it for its
// user, and otherwise the run ends.
#pragma once

#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "app/command_line_start.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/tool_data_module.h"

namespace qm::platform {
class TScriptDriver;
}  // namespace qm::platform

namespace qm::app {

// What `keywords --help` prints.
extern const char* const kKeywordsUsage;

// Whether the parameters ask for the usage ("--help", "-h" or "/?").
bool AsksForUsage(const TCommandLineParams& params);

// The exit status of a command line the program does not take.
inline constexpr int kCommandLineRefused = 2;

// Why the parameters are no command line the program takes, pointing to
// --help: an option ("--" and a name) it does not know, or one that goes
// alone (--help, --new) given beside others. Empty when they are one it
// takes (a file's name never begins with "--": "./--x" names one that does).
std::string WhyCommandLineRefused(const TCommandLineParams& params);

class TKeywordsProgram {
public:
  explicit TKeywordsProgram(TStartUpSystem system = {});
  TKeywordsProgram(const TKeywordsProgram&) = delete;
  TKeywordsProgram& operator=(const TKeywordsProgram&) = delete;

  REzuzOdeZadaz& Window() const { return *fWindow; }
  platform::TApplication& Application() const { return *fStartUp.Application(); }

  // Runs the message loop: params are read at its first idle moment and
  // what was opened or made is reported on out. Then before_end runs, when
  // given, and the run ends; without it the program follows $QM_SCRIPT or
  // stays on its screen, and a run that ends having opened nothing says so.
  // The program's exit status: 1 when the named file could not be opened
  // (or opening it threw, which the crash-report library reports), else 0.
  int Run(const TCommandLineParams& params, std::ostream& out, bool on_screen = false,
          const std::function<void()>& before_end = {});

private:
  // What follows the start-up step, whether it opened its file or threw:
  // before_end and the end, or the script (started before the step) or
  // the screen; true when the run goes on (or before_end ran).
  bool GoOnAfterStartUp(const std::function<void()>& before_end, bool on_screen, platform::TScriptDriver* script);
  // A form shown besides the main window (the getting-started window of a
  // new job), or none.
  const platform::TForm* ShownBesideTheMainWindow() const;

  // Made after the suite is joined, but outlives the window that the
  // start-up's application owns.
  std::optional<TDataModuleQuillmark> fDataModule;
  TProgramStartUp fStartUp;
  REzuzOdeZadaz* fWindow = nullptr;
};

// The whole program: usage, a command line refused (said on errors), or
// the run above.
int RunKeywordsProgram(const TCommandLineParams& params, std::ostream& out, bool on_screen = false,
                       std::ostream& errors = std::cerr);

}  // namespace qm::app
