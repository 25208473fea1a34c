// The send-progress dialog as a form of the program's window layer: a line
// of text over a bar. The senders run in threads of their own, and the
// window layer only on its thread, so every operation is posted to a
// window of this view on that thread, which makes, changes and closes the
// form; while the raising thread waits for a report it lets these posts
// through, so the form shows while the report goes out. Like the exception
// dialogs, it is shown only where someone (or a script) could see it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "crashreport/report/dialog_forms_frame.h"
#include "crashreport/report/dialog_progress.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/progress_bar.h"
#include "platform/window/window_handles.h"

namespace qm::crashreport {

// The window: the send sign, and at its right the text over the bar.
class TSendProgressForm final : public TDialogForm {
public:
  static constexpr int32_t kProgressFormWidth = 360;
  static constexpr int32_t kProgressFormHeight = 56;
  static constexpr int32_t kSendSignLeft = 8, kSendSignTop = 8;

  // Framed by the desktop, or drawing its own frame (ownCaption).
  TSendProgressForm(const std::string& caption, bool ownCaption);
  platform::TLabel& Text;
  platform::TPCProgressBar& Bar;
};

class TFormSendProgressView final : public TSendProgressView, public platform::TMessageTarget {
public:
  // On the thread that runs the windows.
  TFormSendProgressView();
  ~TFormSendProgressView() override;

  bool CanShowDialogs() override;
  // Modal (in the dialog's own thread): returns once the dialog is closed.
  // Modeless: returns once the form is asked for.
  void Run(TSendProgressDialog& dialog) override;
  void SetText(const std::string& text) override;
  void SetPosition(int32_t percent) override;
  void Close() override;
  void PumpMessages() override {}

  // On the window thread: the posts, made into the form.
  void WindowProc(platform::TMessage& message) override;
  // While the raising thread waits: lets the posts (and the form's
  // painting) through as long as a dialog runs; keys and clicks reach only
  // the progress form meanwhile.
  void PumpWhileWaiting();

private:
  void Post(uint32_t what);

  std::thread::id fWindowThread;
  platform::TWindowHandle fHandle;
  std::unique_ptr<TSendProgressForm> fForm;  // window thread only
  std::mutex fLock;
  std::condition_variable fClosed;
  TSendProgressDialog* fDialog = nullptr;  // null once closed
  bool fRunning = false;
  std::string fText;
  int32_t fPosition = 0;
};

}  // namespace qm::crashreport
