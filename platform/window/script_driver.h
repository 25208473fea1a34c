// The script driver: the running program driven without a person, through
// the window layer's own forms, controls, menus and messages (so it drives
// any display the layer shows on). It is set up from the environment:
//
//   QM_SCRIPT          the actions to follow (script_parser.h), one each
//                      time the message loop has nothing left to do
//   QM_ANSWERS         answers to dialogs (script_answers.h)
//   QM_OUT             the folder for snapshots, clipboard dumps, files a
//                      save dialog is not told where to put, and the copy
//                      of the transcript (transcript.txt)
//   QM_EXIT_WHEN_IDLE  1: once the script is done and the loop is idle,
//                      the main form is closed as a person closes it
//
// Every dialog asked and its answer, every status-bar text (which carries
// the progress of long work) and every action go to the transcript on
// standard error (script_transcript.h). Without a screen the program also
// ends once the script is done, QM_EXIT_WHEN_IDLE or not: a modal form
// left open is cancelled first. A bad line of the script, an action that
// cannot be done, a failed "expect", or a script that ends while a
// modeless form waits for a person's answer (TForm::AwaitsAnswer) ends the
// run with exit status 3 and a message naming the line or the form.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/rt/messages.h"
#include "platform/window/application.h"
#include "platform/window/component.h"
#include "platform/window/file_chooser.h"
#include "platform/window/script_answers.h"
#include "platform/window/script_parser.h"
#include "platform/window/script_responders.h"
#include "platform/window/script_status_steps.h"
#include "platform/window/script_transcript.h"
#include "platform/window/status_bar.h"

namespace qm::platform {

struct TScriptEnvironment {
  std::string script_path;
  std::string answers_path;
  std::string out_folder;
  bool exit_when_idle = false;

  static TScriptEnvironment FromEnvironment();
  // The names of the variables read: a script drives the copy of the
  // program it was given to, never another that copy starts.
  static std::vector<std::string> VariableNames();
};

class TScriptDriver : public TComponent {
public:
  // Reads the script and the answers and takes the application's idle
  // moments, the dialogs and the status bars from now on. Bad lines fail
  // the run. Held, the actions wait for BeginActions while the transcript
  // already tells what the program shows and asks.
  TScriptDriver(TApplication& application, const TScriptEnvironment& environment, bool held = false);
  // Gives back the dialogs, the status bars and the idle moments.
  ~TScriptDriver() override;

  // The held actions begin at the next idle moment.
  void BeginActions();
  TScriptTranscript& Transcript() { return fTranscript; }

private:
  void Idle();
  void WriteHeldStatusSteps();
  bool AnswerWaitingForm();
  void WakeForTheNextIdleMoment();
  void Finish();
  // Closes the main form once, however many idle moments its questions
  // bring; the program ends if it stays open.
  void CloseTheProgram(const std::string& why);
  void Perform(const TScriptAction& action);
  [[noreturn]] void Fail(const TScriptAction& action, const std::string& why);
  TForm& MainForm(const TScriptAction& action);
  TForm& NamedForm(const TScriptAction& action, const std::string& name);
  TComponent& NamedPart(const TScriptAction& action);
  template <class T>
  T& PartAs(const TScriptAction& action, const char* kind);

  void Command(const TScriptAction& action);
  void SetText(const TScriptAction& action);
  void TypeText(const TScriptAction& action);
  void Check(const TScriptAction& action);
  void Click(const TScriptAction& action);
  void ClickPanel(const TScriptAction& action);
  void Select(const TScriptAction& action);
  void SelectCells(const TScriptAction& action);
  void TurnPage(const TScriptAction& action);
  void Choose(const TScriptAction& action);
  void Snapshot(const TScriptAction& action);
  void WriteShownGridsAndLists(const TControl& control, int32_t x, int32_t y);
  void Expect(const TScriptAction& action);
  void DumpClipboardWhenChanged();

  TApplication& fApplication;
  TScriptEnvironment fEnvironment;
  TScriptTranscript fTranscript;
  TScriptAnswers fAnswers;
  TDialogsOnScreen fDialogsOnScreen;
  std::vector<TScriptAction> fActions;
  std::size_t fNext = 0;
  std::size_t fSeenBeforeAction = 0;
  bool fHeld = false;
  bool fFinished = false;
  bool fClosing = false;
  // A wait-idle waits for the screen to come to rest.
  bool fAwaitingRest = false;
  int fClipboardDumps = 0;
  std::u16string fLastClipboardText;
  std::function<void()> fPreviousIdle;
  TPanelTextObserver fPreviousPanelObserver;
  TStatusSteps fStatusSteps;
};

// The script $QM_SCRIPT names, made before the program opens the files its
// command line names, so that the transcript tells what their opening
// showed and asked; its actions are held until FollowScriptOrTerminate.
// None without $QM_SCRIPT.
TScriptDriver* StartScriptTranscript(TApplication& application);

// What the program does at its first idle moment, once the command line is
// handled: with $QM_SCRIPT set, the script driver (the one started, else a
// new one) takes over and the program runs on; otherwise a program on a
// screen stays for its user and one without a screen ends, as there is
// nobody to show the window to. True when the program runs on.
bool FollowScriptOrTerminate(TApplication& application, bool on_screen, TScriptDriver* started = nullptr);

}  // namespace qm::platform
