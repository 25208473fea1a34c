// The key-words program; see keywords_program.h.
#include "app/keywords_program.h"

#include "app/kw_workbook_writer.h"
#include "app/main_window_wiring.h"
#include "app/match_template.h"
#include "app/new_job_copy.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_plot_holder.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "platform/window/script_driver.h"

namespace qm::app {

namespace {

// What the settings files held that could not be used, told once as the
// program starts: a person at the desktop never sees standard error, and a
// mistyped value must not pass unnoticed.
void TellSettingsProblems() {
  const std::vector<std::string>& problems = platform::SettingsProblems();
  if (problems.empty()) return;
  std::u16string lines;
  // The separator is chosen while lines is still empty for the first problem only, so two problems
  // a and b give "a", a line break, "b", with no break at either end. The whole text then fills
  // the single placeholder of the message.
  for (const std::string& problem : problems) lines += (lines.empty() ? u"" : u"\n") + platform::Utf8ToUtf16(problem);
  platform::AskUser({platform::ResourceText("_QMWarning"), platform::FormatResource("_QMSettingsNotUsedX", {lines}),
                     platform::TMessageKind::Warning, platform::TMessageButtons::Ok, platform::mrOk, false, 0,
                     "_QMSettingsNotUsedX"});
}

}  // namespace

// WhyCommandLineRefused turns away every "--" option it does not know, so a new one described here
// must be let through there as well.
const char* const kKeywordsUsage =
    "usage: keywords [/log [log file]] [-C|-F|-G|-I|-K|-W] [file]\n"
    "\n"
    "Opens the key-words tool's main window. The file may be\n"
    "  a saved key-word list or key-word database  shown on its pages\n"
    "  a batch zip of key-word lists               its lists offered to choose from\n"
    "  a plain text (.txt)                         key words made of it against the\n"
    "                                              reference corpus of the settings\n"
    "With no file, the last file opened or saved (the File menu's item above\n"
    "Exit) is opened again when $QM_HOME/settings.txt holds RetrieveLastFile=true.\n"
    "\n"
    "  /log [file]  keep a log (in QMlog.txt of the temporary folder without a file)\n"
    "  --new        (alone) open the getting-started window for a new job, not\n"
    "               the last file: File > New starts a copy so while results\n"
    "               are shown\n"
    "  -C -F -G -I -K -W  switches of the suite, collected and not acted on\n"
    "  --help       this text\n"
    "\n"
    "Without a screen, the program reports on standard output what it opened or\n"
    "made, and messages on standard error, then ends.\n"
    "\n"
    "Environment:\n"
    "  QM_HOME            the settings folder (by default $XDG_CONFIG_HOME/quillmark,\n"
    "                     else ~/.config/quillmark)\n"
    "  QM_SCRIPT          a file of actions the program follows, one each idle moment\n"
    "  QM_ANSWERS         answers to the program's dialogs while a script runs\n"
    "  QM_OUT             the folder for a script's pictures, exports and transcript\n"
    "  QM_EXIT_WHEN_IDLE  1: the program ends when its script is done\n"
    "  QM_PLATFORM        headless: no window, even on a desktop\n"
    "  QM_HELP_URL        the folder or web address of the help pages\n"
    "\n"
    "Files:\n"
    "  $QM_HOME/*.txt         the settings, each file commented setting by setting\n"
    "  $QM_HOME/keywords.clf  the crash reports\n"
    "  $XDG_DATA_HOME/quillmark/word-lists (else ~/.local/share/quillmark/word-lists)\n"
    "                         the word lists made of texts named on the command line\n";

// Usage is given only to a parameter that stands alone. With a file beside it, "--help" is
// answered false here and then refused by WhyCommandLineRefused as an option that goes alone.
bool AsksForUsage(const TCommandLineParams& params) {
  return params.size() == 1 && (params[0] == "--help" || params[0] == "-h" || params[0] == "/?");
}

// Only parameters longer than "--" that begin with it are judged, and the first bad one decides
// the answer. Single-dash switches, "/log" and file names pass through unexamined.
std::string WhyCommandLineRefused(const TCommandLineParams& params) {
  for (const std::string& param : params) {
    if (!param.starts_with("--") || param.size() <= 2) continue;
    // The flag picks the wording as well: {"--new", "a.txt"} is told that --new goes alone, while
    // {"--nwe"} is told of an unknown option.
    const bool goes_alone = param == "--help" || param == kNewJobParameter;
    if (goes_alone && params.size() == 1) continue;
    return "keywords: " + (goes_alone ? param + " goes alone, with nothing beside it" : "unknown option " + param) +
           " (keywords --help tells what the program takes)\n";
  }
  return {};
}

TKeywordsProgram::TKeywordsProgram(TStartUpSystem system) : fStartUp(std::move(system)) {
  fStartUp.BindToSuite();
  keywords::InstallKeyWordListMaker();
  keywords::InstallKeyWordPlotComputer();
  InstallKeyWordWorkbookWriter();
  InstallMatchTemplateWords();
  platform::TApplication& application = fStartUp.CreateApplication();
  // The data module comes into being in this argument, before the window that is given it. As
  // fDataModule is declared before fStartUp, it is also destroyed after it.
  fWindow = &application.CreateForm<REzuzOdeZadaz>(fDataModule.emplace());
  fWindow->ControllerExpected = fStartUp.ControllerWasRunning() || fStartUp.ControllerStarted();
}

int TKeywordsProgram::Run(const TCommandLineParams& params, std::ostream& out, bool on_screen,
                          const std::function<void()>& before_end) {
  TMainWindowOpener opener(*fWindow, out);
  const bool new_job = AsksForNewJob(params);
  // A new job never assigns outcome, so it keeps this value: that leads it to the report on the
  // shown window further down and to exit status 0.
  TFirstIdleOutcome outcome = TFirstIdleOutcome::NothingToOpen;
  fStartUp.Run([&] {
    TQMParamsFound found;
    TellSettingsProblems();
    // A script's transcript tells what opening the named file showed.
    platform::TScriptDriver* script = before_end ? nullptr : platform::StartScriptTranscript(Application());
    try {
      // A copy started for a new job opens the getting-started window, not
      // the last file.
      if (new_job)
        fWindow->Jobs().NewFile();
      else
        outcome = StartUpOnFirstIdle(params, opener, found);
    } catch (...) {
      // The loop hands the exception to the crash-report library; the run
      // then goes on as after a file it could not open: a headless run ends.
      outcome = TFirstIdleOutcome::Failed;
      // This has to come before the rethrow, since the same call after the try block is then never
      // reached and neither before_end nor the script would run.
      GoOnAfterStartUp(before_end, on_screen, script);
      throw;
    }
    // True means that a script or a screen carries the run on, or that before_end has already had
    // its turn. The reports below are therefore only for a run that is ending by itself.
    if (GoOnAfterStartUp(before_end, on_screen, script)) return;
    if (outcome == TFirstIdleOutcome::OfferedToChoose) {
      // Nobody is there to pick one of the batch's lists: none was opened.
      out << "keywords: without a screen or a script none of the batch's lists can be chosen, so none was "
             "opened\n";
      // Without this change the status would be 0, as only Failed gives 1. It also makes the next
      // test return, so the text about no file named is not printed after this one.
      outcome = TFirstIdleOutcome::Failed;
    }
    if (outcome != TFirstIdleOutcome::NothingToOpen) return;
    // A new job that left no other form visible falls through to the general message below.
    if (const platform::TForm* shown = ShownBesideTheMainWindow(); new_job && shown != nullptr) {
      out << "keywords: \"" << platform::Utf16ToUtf8(shown->Caption)
          << "\" opened for a new job; without a screen there is nothing more to do\n";
      return;
    }
    out << "keywords: no file named and no last file to open again; without a screen there is nothing "
           "more to do (keywords --help tells what the program takes)\n";
  });
  // Read after the message loop has ended, because the step above sets outcome from inside it.
  return outcome == TFirstIdleOutcome::Failed ? 1 : 0;
}

// Takes the first visible form in the screen's order, telling the main window apart by its
// address.
const platform::TForm* TKeywordsProgram::ShownBesideTheMainWindow() const {
  for (const platform::TForm* form : platform::Screen().Forms())
    if (form != fWindow && form->Visible) return form;
  return nullptr;
}

// With before_end given, script is null, and before_end runs before Terminate, while the window is
// still there to be looked at. The returned true keeps Run from adding its closing reports.
bool TKeywordsProgram::GoOnAfterStartUp(const std::function<void()>& before_end, bool on_screen,
                                        platform::TScriptDriver* script) {
  if (!before_end) return platform::FollowScriptOrTerminate(Application(), on_screen, script);
  before_end();
  Application().Terminate();
  return true;
}

int RunKeywordsProgram(const TCommandLineParams& params, std::ostream& out, bool on_screen, std::ostream& errors) {
  // Asked before the refusal check, which lets a lone "--help" pass as a valid command line: in
  // the other order it would still end here, but "-h" and "/?" rely on this test alone.
  if (AsksForUsage(params)) {
    out << kKeywordsUsage;
    return 0;
  }
  if (const std::string why = WhyCommandLineRefused(params); !why.empty()) {
    errors << why;
    return kCommandLineRefused;
  }
  // Made only now because its constructor joins the suite and creates the window; asking for the
  // usage or giving a refused command line does neither.
  TKeywordsProgram program;
  return program.Run(params, out, on_screen);
}

}  // namespace qm::app
