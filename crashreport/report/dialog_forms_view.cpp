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

TFormExceptionDialogView::TFormExceptionDialogView() : fWindowThread(std::this_thread::get_id()) {}

bool TFormExceptionDialogView::ShowsForms() const {
  if (platform::Application() == nullptr) return false;
  if (platform::ScreenAvailable()) return true;
  const char* script = std::getenv("QM_SCRIPT");
  return script != nullptr && *script != '\0';
}

void TFormExceptionDialogView::MessageBox(const std::string& text, const std::string& caption) {
  // Asked on the window thread, where a screen's responder can show it.
  bool asked = false;
  RunInRaisingThread([&] {
    if (std::this_thread::get_id() != fWindowThread) return;
    fResponder.MessageBox(text, caption);
    asked = true;
  });
  if (!asked) fDefaults.MessageBox(text, caption);
}

template <class TForm, class TDialog>
void TFormExceptionDialogView::Run(TDialog& dialog, void (TResponderExceptionDialogView::*ask)(TDialog&)) {
  // The report is made in the handling thread while the raising thread
  // waits; the form goes to the raising thread, which may be the one that
  // runs the windows.
  enum { kNotReached, kShown, kNoForms } outcome = kNotReached;
  RunInRaisingThread([&] {
    if (std::this_thread::get_id() != fWindowThread) return;
    if (!ShowsForms()) {
      outcome = kNoForms;
      return;
    }
    TForm form(dialog);
    form.Run();
    outcome = kShown;
  });
  if (outcome == kNoForms) (fResponder.*ask)(dialog);
  if (outcome == kNotReached) (fDefaults.*ask)(dialog);
}

void TFormExceptionDialogView::RunMSStyleDialog(TMSStyleDialog& dialog) {
  dialog.OnMessageBox = [this](const std::string& text, const std::string& caption) { MessageBox(text, caption); };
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
