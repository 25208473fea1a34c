// The send-progress form and the posts that drive it.
#include "crashreport/report/progress_form_view.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "crashreport/report/dialog_pictures.h"
#include "platform/rt/utf.h"
#include "platform/services/message_numbers.h"
#include "platform/services/transcript.h"
#include "platform/window/application.h"
#include "platform/window/form.h"
#include "platform/window/input_gate.h"
#include "platform/window/label.h"
#include "platform/window/progress_bar.h"
#include "platform/window/screen.h"

namespace qm::crashreport {

namespace {

// The envelope that says the report is on its way.
class TSendSign final : public platform::TControl {
protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override {
    TControl::Paint(canvas, area);
    DrawTransparentBitmap(canvas, DialogPicture(TDialogPicture::dpSend), area.Left, area.Top, kSendSignSize,
                          kSendSignSize);
  }
};

// The form's own frame, when it draws one, comes before its controls.
TDialogForm& Framed(TDialogForm& form, bool ownCaption) {
  if (ownCaption) form.DrawOwnFrame(platform::clBtnFace);
  return form;
}

}  // namespace

// Framed runs inside the label's initialiser because the constructor body would be too late: the
// label and the bar exist by then.
TSendProgressForm::TSendProgressForm(const std::string& caption, bool ownCaption)
    : Text(Framed(*this, ownCaption).Client().CreateNamed<platform::TLabel>("ProgressText")),
      Bar(Client().CreateNamed<platform::TPCProgressBar>("ProgressBar")) {
  Name = "CrashReportSending";
  Caption = platform::Utf8ToUtf16(caption);
  // Centred, or in the corner of the work area, as the dialog places it.
  Position = platform::TPosition::poDesigned;
  auto& sign = Client().CreateNamed<TSendSign>("SendSign");
  sign.SetParent(&Client());
  sign.SetBounds(kSendSignLeft, kSendSignTop, kSendSignSize, kSendSignSize);
  // Text and bar share this left edge, 8 to the right of the sign, and their widths leave 8 free
  // at the form's right.
  const int32_t left = kSendSignLeft + kSendSignSize + 8;
  Text.SetParent(&Client());
  Text.SetBounds(left, kSendSignTop, kProgressFormWidth - left - 8, 16);
  Bar.SetParent(&Client());
  Bar.SetBounds(left, kSendSignTop + 20, kProgressFormWidth - left - 8, 18);
  Bar.SetRangePos(1, 100);
  SetWindowRect(WindowRectFor(0, 0, kProgressFormWidth, kProgressFormHeight));
}

// Remembers the constructing thread as the window thread, the one thread on which PumpWhileWaiting
// does its work. Post addresses its messages to the handle until the destructor gives it up.
TFormSendProgressView::TFormSendProgressView()
    : fWindowThread(std::this_thread::get_id()), fHandle(platform::RegisterWindow(*this)) {}

TFormSendProgressView::~TFormSendProgressView() { platform::UnregisterWindow(fHandle); }

bool TFormSendProgressView::CanShowDialogs() {
  if (platform::Application() == nullptr) return false;
  // Without a screen, a non-empty QM_SCRIPT still allows dialogs; an unset or empty one does not.
  if (platform::ScreenAvailable()) return true;
  const char* script = std::getenv("QM_SCRIPT");
  return script != nullptr && *script != '\0';
}

void TFormSendProgressView::Post(uint32_t what) { platform::PostMessageW(fHandle, what, 0, 0); }

void TFormSendProgressView::Run(TSendProgressDialog& dialog) {
  std::unique_lock lock(fLock);
  // The state is complete before the show message is posted, as WindowProc takes the dialog from
  // fDialog and not from the message.
  fDialog = &dialog;
  fRunning = true;
  fText.clear();
  fPosition = 0;
  lock.unlock();
  Post(platform::QM_SEND_PROGRESS_SHOW);
  if (!dialog.Modal()) return;
  lock.lock();
  // Close may come before this wait starts. The condition is tested under the lock first, so an
  // earlier notification is not missed: fRunning is already false and Run returns at once.
  fClosed.wait(lock, [this] { return !fRunning; });
}

// Stores the text and posts a message that carries no data; the form itself is touched in
// WindowProc. When several changes are pending, each message shows the newest state.
void TFormSendProgressView::SetText(const std::string& text) {
  {
    std::lock_guard lock(fLock);
    fText = text;
  }
  Post(platform::QM_SEND_PROGRESS_CHANGED);
}

void TFormSendProgressView::SetPosition(int32_t percent) {
  {
    std::lock_guard lock(fLock);
    fPosition = percent;
  }
  Post(platform::QM_SEND_PROGRESS_CHANGED);
}

void TFormSendProgressView::Close() {
  {
    std::lock_guard lock(fLock);
    // Clearing fDialog under the lock makes a show message still in the queue do nothing, unless a
    // new Run follows, and tells one in progress that its dialog is gone.
    fDialog = nullptr;
    fRunning = false;
  }
  fClosed.notify_all();
  Post(platform::QM_SEND_PROGRESS_CLOSE);
}

void TFormSendProgressView::WindowProc(platform::TMessage& message) {
  std::unique_lock lock(fLock);
  switch (message.Msg) {
    case platform::QM_SEND_PROGRESS_SHOW: {
      if (fDialog == nullptr || fForm) return;
      TSendProgressDialog* dialog = fDialog;
      fForm = std::make_unique<TSendProgressForm>(dialog->Caption(), dialog->OwnCaption);
      fForm->KeepOnTop(dialog->TopMost);
      const TWindowRect place = dialog->Placement(fForm->WindowWidth(), fForm->WindowHeight());
      fForm->SetWindowRect(RectAt(place.left, place.top, fForm->WindowWidth(), fForm->WindowHeight()));
      // Released so that SetText, SetPosition and Close on other threads need not wait while the
      // window appears. That is why the dialog is compared again afterwards.
      lock.unlock();
      fForm->Show();
      platform::WriteTranscriptLine("progress window " + platform::Utf16ToUtf8(fForm->Caption) + " shown");
      lock.lock();
      // The dialog lives until it is closed.
      if (fDialog != dialog) return;
      // These calls run with the lock held, so a Close on another thread has to wait for them
      // before it can clear fDialog.
      dialog->Created(TWindowHandle(fForm->Handle()));
      dialog->Painted();
      dialog->GotFocus();
      return;
    }
    case platform::QM_SEND_PROGRESS_CHANGED:
      if (!fForm) return;
      fForm->Text.Caption = platform::Utf8ToUtf16(fText);
      fForm->Bar.SetRangePos(2, fPosition);
      return;
    case platform::QM_SEND_PROGRESS_CLOSE:
      if (fRunning) return;  // a new dialog has begun meanwhile
      fForm.reset();
      return;
    default:
      return;
  }
}

void TFormSendProgressView::PumpWhileWaiting() {
  if (std::this_thread::get_id() != fWindowThread) return;
  bool running = false;
  {
    std::lock_guard lock(fLock);
    // A form that is still there counts too: after Close its close message may have yet to be
    // handled, and this pump can deliver it.
    running = fRunning || fForm != nullptr;
  }
  platform::TApplication* application = platform::Application();
  if (!running || application == nullptr) return;
  // The progress window stays at the person's hand (its Cancel); a command
  // given to the program's other windows would run inside the wait.
  std::vector<platform::TWindowHandle> reachable;
  if (fForm) reachable.push_back(fForm->Handle());
  const platform::TInputOnlyTo onlyToProgress(std::move(reachable));
  // The lock has to be free by now: messages handled here can reach WindowProc on this same
  // thread, which takes it.
  application->ProcessMessages();
}

}  // namespace qm::crashreport
