// The headless view and the installed view.
#include "crashreport/report/dialog_view.h"

#include <mutex>

#include "crashreport/capture/safety_hooks.h"

#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_msstyle.h"
#include "crashreport/report/dialog_request.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::crashreport {

namespace {

// Keeps the installed view behind a lock and hands it out as a shared pointer, so a view replaced
// while its dialog runs lives until that caller lets go. InstallExceptionDialogView also points
// the library's error boxes and question at the view, and this wiring happens only there. The
// headless view passes messages to the responder and ends each dialog without painting it.
std::mutex& ViewLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<TExceptionDialogView>& InstalledView() {
  // Starting with a headless view, and never storing null later, lets callers use the result
  // unchecked.
  static std::shared_ptr<TExceptionDialogView> view =
      std::make_shared<THeadlessExceptionDialogView>();
  return view;
}

// The library's error boxes and its question go to whichever view is
// installed when they are shown.
void ShowLibraryBoxesInTheView() {
  TSafetyHooks& hooks = SafetyHooks();
  // The hooks pass the caption first and the view takes the text first, so the arguments swap
  // here. The lambda captures no view and so keeps no replaced one alive.
  const auto box = [](const std::string& caption, const std::string& text) {
    CurrentExceptionDialogView()->MessageBox(text, caption, false);
  };
  hooks.ShowErrorBox = box;
  hooks.ShowInformationBox = box;
  hooks.AskYesNo = [](const std::string& caption, const std::string& text) {
    return CurrentExceptionDialogView()->AskYesNo(text, caption);
  };
}

}  // namespace

bool TExceptionDialogView::AskYesNo(const std::string& text, const std::string& caption) {
  platform::TMessageRequest request;
  request.caption = platform::Utf8ToUtf16(caption);
  request.text = platform::Utf8ToUtf16(text);
  request.kind = platform::TMessageKind::Error;
  request.buttons = platform::TMessageButtons::YesNo;
  request.default_answer = platform::mrNo;
  // Any result other than Yes counts as No.
  return platform::AskUser(request) == platform::mrYes;
}

void THeadlessExceptionDialogView::MessageBox(const std::string& text, const std::string& caption, bool topMost) {
  platform::TMessageRequest request;
  request.caption = platform::Utf8ToUtf16(caption);
  request.text = platform::Utf8ToUtf16(text);
  request.kind = platform::TMessageKind::Error;
  request.stay_on_top = topMost;
  platform::AskUser(request);
}

void THeadlessExceptionDialogView::RunMSStyleDialog(TMSStyleDialog& dialog) {
  dialog.Init();
  // Nothing can paint this dialog, so the check runs at once instead of after kVisibilityCheckMs.
  dialog.VisibilityCheck();
}

void THeadlessExceptionDialogView::RunDetailedDialog(TDetailedDialog& dialog) {
  dialog.Init();
  dialog.VisibilityCheck();
}

void THeadlessExceptionDialogView::RunRequestDialog(TReproduceRequestDialog& dialog) {
  // Closing submits what the field holds: the earlier answer, unchanged.
  dialog.Init();
  dialog.Submit();
}

std::shared_ptr<TExceptionDialogView> CurrentExceptionDialogView() {
  // The returned copy is made before the lock is released.
  std::lock_guard guard(ViewLock());
  return InstalledView();
}

void InstallExceptionDialogView(std::shared_ptr<TExceptionDialogView> view) {
  std::lock_guard guard(ViewLock());
  // The old view may be destroyed here with the lock held, so a view's destructor must not ask for
  // or install a view: the mutex is not recursive.
  InstalledView() = view ? std::move(view) : std::make_shared<THeadlessExceptionDialogView>();
  // Setting the hooks under the lock cannot deadlock, because their lambdas take it only when
  // called.
  ShowLibraryBoxesInTheView();
}

}  // namespace qm::crashreport
