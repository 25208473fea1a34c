// Choosing between the forms and the responder, and the report's pages.
#include "crashreport/report/dialog_forms.h"

#include <cstdlib>

#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_forms_detailed.h"
#include "crashreport/report/dialog_forms_msstyle.h"
#include "crashreport/report/dialog_forms_request.h"
#include "crashreport/report/progress_form_view.h"
#include "platform/services/transcript.h"
#include "platform/window/application.h"

namespace qm::crashreport {

TFormExceptionDialogView::TFormExceptionDialogView() = default;

bool TFormExceptionDialogView::ShowsForms() const {
  if (platform::Application() == nullptr) return false;
  if (platform::ScreenAvailable()) return true;
  const char* script = std::getenv("QM_SCRIPT");
  return script != nullptr && *script != '\0';
}

bool TFormExceptionDialogView::OnWindowThread(const std::function<void()>& step) {
  // The report is made in the handling thread while the raising thread
  // waits: a raising thread that runs the windows takes the step itself.
  bool ran = false;
  RunInRaisingThread([&] {
    if (!fWindowThread.OnWindowThread()) return;
    step();
    ran = true;
  });
  // Raised in another thread, or in a fault that stopped the window
  // thread: the step is handed to the window thread.
  return ran || fWindowThread.Run(step);
}

void TFormExceptionDialogView::MessageBox(const std::string& text, const std::string& caption, bool topMost) {
  if (!OnWindowThread([&] { fResponder.MessageBox(text, caption, topMost); }))
    fDefaults.MessageBox(text, caption, topMost);
}

bool TFormExceptionDialogView::AskYesNo(const std::string& text, const std::string& caption) {
  bool yes = false;
  OnWindowThread([&] { yes = fResponder.AskYesNo(text, caption); });
  return yes;
}

template <class TForm, class TDialog>
void TFormExceptionDialogView::Run(TDialog& dialog, void (TResponderExceptionDialogView::*ask)(TDialog&)) {
  bool shown = false;
  const bool reached = OnWindowThread([&] {
    if (!ShowsForms()) return;
    TForm form(dialog);
    form.Run();
    shown = true;
  });
  if (!reached) (fDefaults.*ask)(dialog);
  else if (!shown) (fResponder.*ask)(dialog);
}

void TFormExceptionDialogView::RunMSStyleDialog(TMSStyleDialog& dialog) {
  // The dialog's own box ("Invalid email.") stands over it, top-most or not.
  dialog.OnMessageBox = [this](const std::string& text, const std::string& caption) {
    MessageBox(text, caption, true);
  };
  Run<TMSStyleExceptionForm>(dialog, &TResponderExceptionDialogView::RunMSStyleDialog);
}

void TFormExceptionDialogView::RunDetailedDialog(TDetailedDialog& dialog) {
  Run<TDetailedExceptionForm>(dialog, &TResponderExceptionDialogView::RunDetailedDialog);
}

void TFormExceptionDialogView::RunRequestDialog(TReproduceRequestDialog& dialog) {
  Run<TReproduceRequestForm>(dialog, &TResponderExceptionDialogView::RunRequestDialog);
}

void InstallWindowLayerDialogs() {
  InstallExceptionDialogView(std::make_shared<TFormExceptionDialogView>());
  auto progress = std::make_shared<TFormSendProgressView>();
  InstallSendProgressView(progress);
  HandlingHooks().PumpWhileWaiting = [progress] { progress->PumpWhileWaiting(); };
}

void RemoveWindowLayerDialogs() {
  HandlingHooks().PumpWhileWaiting = nullptr;
  InstallSendProgressView(nullptr);
  InstallExceptionDialogView(nullptr);
}

}  // namespace qm::crashreport
