// The send-progress form and the posts that drive it.
#include "crashreport/report/progress_form_view.h"

#include <cstdlib>

#include "platform/rt/utf.h"
#include "platform/services/transcript.h"
#include "platform/window/application.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/progress_bar.h"
#include "platform/window/screen.h"

namespace qm::crashreport {

namespace {

enum : uint32_t { kProgressShow = 1, kProgressChanged, kProgressClose };

constexpr int32_t kProgressFormWidth = 360;
constexpr int32_t kProgressFormHeight = 80;

}  // namespace

class TSendProgressForm final : public platform::TForm {
public:
  explicit TSendProgressForm(const std::string& caption)
      : Text(CreateNamed<platform::TLabel>("ProgressText")), Bar(CreateNamed<platform::TPCProgressBar>("ProgressBar")) {
    Name = "CrashReportSending";
    Caption = platform::Utf8ToUtf16(caption);
    Text.SetParent(this);
    Text.SetBounds(8, 8, kProgressFormWidth - 16, 20);
    Bar.SetParent(this);
    Bar.SetBounds(8, 36, kProgressFormWidth - 16, 22);
    Bar.SetRangePos(1, 100);
  }
  platform::TLabel& Text;
  platform::TPCProgressBar& Bar;
};

TFormSendProgressView::TFormSendProgressView()
    : fWindowThread(std::this_thread::get_id()), fHandle(platform::RegisterWindow(*this)) {}

TFormSendProgressView::~TFormSendProgressView() { platform::UnregisterWindow(fHandle); }

bool TFormSendProgressView::CanShowDialogs() {
  if (platform::Application() == nullptr) return false;
  if (platform::ScreenAvailable()) return true;
  const char* script = std::getenv("QM_SCRIPT");
  return script != nullptr && *script != '\0';
}

void TFormSendProgressView::Post(uint32_t what) { platform::PostMessageW(fHandle, what, 0, 0); }

void TFormSendProgressView::Run(TSendProgressDialog& dialog) {
  std::unique_lock lock(fLock);
  fDialog = &dialog;
  fRunning = true;
  fText.clear();
  fPosition = 0;
  lock.unlock();
  Post(kProgressShow);
  if (!dialog.Modal()) return;
  lock.lock();
  fClosed.wait(lock, [this] { return !fRunning; });
}

void TFormSendProgressView::SetText(const std::string& text) {
  {
    std::lock_guard lock(fLock);
    fText = text;
  }
  Post(kProgressChanged);
}

void TFormSendProgressView::SetPosition(int32_t percent) {
  {
    std::lock_guard lock(fLock);
    fPosition = percent;
  }
  Post(kProgressChanged);
}

void TFormSendProgressView::Close() {
  {
    std::lock_guard lock(fLock);
    fDialog = nullptr;
    fRunning = false;
  }
  fClosed.notify_all();
  Post(kProgressClose);
}

void TFormSendProgressView::WindowProc(platform::TMessage& message) {
  std::unique_lock lock(fLock);
  switch (message.Msg) {
    case kProgressShow: {
      if (fDialog == nullptr || fForm) return;
      TSendProgressDialog* dialog = fDialog;
      fForm = std::make_unique<TSendProgressForm>(dialog->Caption());
      const TWindowRect place = dialog->Placement(kProgressFormWidth, kProgressFormHeight);
      fForm->SetBounds(place.left, place.top, kProgressFormWidth, kProgressFormHeight);
      lock.unlock();
      fForm->Show();
      platform::WriteTranscriptLine("progress window " + platform::Utf16ToUtf8(fForm->Caption) + " shown");
      lock.lock();
      // The dialog lives until it is closed.
      if (fDialog != dialog) return;
      dialog->Created(TWindowHandle(fForm->Handle()));
      dialog->Painted();
      dialog->GotFocus();
      return;
    }
    case kProgressChanged:
      if (!fForm) return;
      fForm->Text.Caption = platform::Utf8ToUtf16(fText);
      fForm->Bar.SetRangePos(2, fPosition);
      return;
    case kProgressClose:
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
    running = fRunning || fForm != nullptr;
  }
  if (running)
    if (platform::TApplication* application = platform::Application()) application->ProcessMessages();
}

}  // namespace qm::crashreport
