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

namespace {

// The heading that starts each page's section; General has none.
TMessageType HeadingOf(TForegroundType page) {
  switch (page) {
    case TForegroundType::ftCallStack: return TMessageType::mtDialog_CallStackHeader;
    case TForegroundType::ftModules: return TMessageType::mtDialog_ModulesHeader;
    case TForegroundType::ftProcesses: return TMessageType::mtDialog_ProcessesHeader;
    case TForegroundType::ftAssembler: return TMessageType::mtDialog_AsmHeader;
    default: return TMessageType::mtCPU_Registers;
  }
}

// Where the section with this heading starts: its heading line.
size_t SectionStart(const std::string& report, const std::string& heading) {
  for (size_t at = report.find(heading + ":"); at != std::string::npos; at = report.find(heading + ":", at + 1))
    if (at == 0 || report[at - 1] == '\n') return at;
  return std::string::npos;
}

}  // namespace

std::string ReportPageText(const std::string& report, TForegroundType page, const TCrashModuleOptions& options) {
  const TForegroundType order[] = {TForegroundType::ftCallStack, TForegroundType::ftModules,
                                   TForegroundType::ftProcesses, TForegroundType::ftAssembler,
                                   TForegroundType::ftCPU};
  size_t start = page == TForegroundType::ftGeneral ? 0 : std::string::npos;
  size_t end = std::string::npos;
  for (const TForegroundType section : order) {
    const size_t at = SectionStart(report, options.GetExpandedCustomizedText(HeadingOf(section)));
    if (section == page) start = at;
    else if (at != std::string::npos && start != std::string::npos && at > start && end == std::string::npos)
      end = at;
  }
  if (start == std::string::npos) return {};
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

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

void TFormExceptionDialogView::MessageBox(const std::string& text, const std::string& caption) {
  if (!OnWindowThread([&] { fResponder.MessageBox(text, caption); })) fDefaults.MessageBox(text, caption);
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
