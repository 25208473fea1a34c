// The exception dialogs as forms of the program's window layer: on a screen
// they are windows a person answers; without one they paint their pictures
// and a script answers them, like every other form of the program. The
// MS-style dialog, the detailed dialog with its pages of the report, and
// the how-to-reproduce request each drive their model: the form shows the
// model's controls, writes back what was typed and ticked, and passes on
// the clicks; the model decides and records the outcome.
//
// Forms are shown only on the thread that runs the windows, and without a
// screen only while a script drives the program. An exception of another
// thread hands its dialogs to the window thread's loop; a fatal fault of
// the window thread in the program's own code shows them while the thread
// waits in the fault. An unattended run with no one to answer asks through
// the message responder, which answers at once; a report whose dialogs
// cannot reach the window thread (it is stopped in a fault inside a
// library, or waits for the reporting thread) takes the default answers,
// since no window could be shown to a person.
#pragma once

#include <functional>
#include <string>

#include "crashreport/capture/options_enums.h"
#include "crashreport/report/dialog_responder_view.h"
#include "crashreport/report/dialog_view.h"
#include "crashreport/report/window_thread_steps.h"

namespace qm::crashreport {

class TCrashModuleOptions;

class TFormExceptionDialogView final : public TExceptionDialogView {
public:
  // The calling thread is the one that runs the windows.
  TFormExceptionDialogView();

  bool CanShowDialogs() override { return true; }
  void Beep() override {}
  void MessageBox(const std::string& text, const std::string& caption, bool topMost) override;
  // No when the window thread cannot be reached.
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void RunMSStyleDialog(TMSStyleDialog& dialog) override;
  void RunDetailedDialog(TDetailedDialog& dialog) override;
  void RunRequestDialog(TReproduceRequestDialog& dialog) override;

private:
  // The dialog as a form of type TForm where one can be shown, else asked
  // through the responder.
  template <class TForm, class TDialog>
  void Run(TDialog& dialog, void (TResponderExceptionDialogView::*ask)(TDialog&));
  // Whether forms can be shown now, and someone (or a script) answers them.
  bool ShowsForms() const;
  // Runs step on the window thread, wherever the exception was raised;
  // false when that thread could not take it.
  bool OnWindowThread(const std::function<void()>& step);

  TWindowThreadSteps fWindowThread;
  TResponderExceptionDialogView fResponder;
  TResponderExceptionDialogView fDefaults{true};
};

// The exception dialogs' forms and the send-progress form become the
// library's views, on the calling thread (the one that runs the windows);
// Remove puts the views without windows back.
void InstallWindowLayerDialogs();
void RemoveWindowLayerDialogs();

}  // namespace qm::crashreport
