// The send-progress dialog's state, its start-up handshake with a bounded
// wait, and the progress operations the senders call.
#include "crashreport/report/dialog_progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/report/dialog_caption.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport {

namespace {

// The wait loop's slice in direct mode, where the starting thread itself
// must serve the dialog's messages for it to come up.
constexpr auto kPumpSlice = std::chrono::milliseconds(50);

struct TProgressController {
  // A dialog thread still running when the program ends goes with the
  // process; a joinable thread must not end it with std::terminate.
  ~TProgressController() {
    if (dialogThread.joinable()) dialogThread.detach();
  }

  std::mutex lock;
  std::condition_variable up;
  TSendProgressState state;
  std::shared_ptr<TSendProgressView> view = std::make_shared<THeadlessSendProgressView>();
  std::unique_ptr<TSendProgressDialog> dialog;
  std::thread dialogThread;  // TSendDialogThread
  bool direct = false;
  std::string messageWord;   // "Message" of "Message 2/3: "
  std::string stepTexts[3];  // connecting, connected, sending
};

TProgressController& Controller() {
  static TProgressController controller;
  return controller;
}

// The view while a dialog runs; null otherwise.
std::shared_ptr<TSendProgressView> LiveView(bool& direct) {
  TProgressController& c = Controller();
  std::lock_guard guard(c.lock);
  direct = c.direct;
  return c.state.ProgressWindow != 0 ? c.view : nullptr;
}

void JoinDialogThread() {
  TProgressController& c = Controller();
  std::thread finished;
  {
    std::lock_guard guard(c.lock);
    finished = std::move(c.dialogThread);
  }
  if (finished.joinable()) finished.join();
}

// A fault in a message handler must not end the sending.
void PumpSafely(TSendProgressView& view) {
  try {
    view.PumpMessages();
  } catch (...) {
  }
}

// Runs change between two pumps of a modeless dialog.
template <typename TChange>
void WithLiveView(TChange change) {
  bool direct = false;
  std::shared_ptr<TSendProgressView> view = LiveView(direct);
  if (!view) return;
  if (direct) PumpSafely(*view);
  change(*view);
  if (direct) PumpSafely(*view);
}

}  // namespace

TWindowRect TSendProgressDialog::Placement(int32_t width, int32_t height) const {
  const TWindowRect area = ExceptionDialogState().DialogWorkArea;
  TWindowRect r;
  if (fModal) {
    r.left = area.left + (area.Width() - width) / 2;
    r.top = area.top + (area.Height() - height) / 2;
  } else {
    r.left = area.right - width;
    r.top = area.bottom - height;
  }
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

void TSendProgressDialog::Created(TWindowHandle window) {
  TProgressController& c = Controller();
  std::lock_guard guard(c.lock);
  c.state.ProgressWindow = window;
}

void TSendProgressDialog::GotFocus() {
  TProgressController& c = Controller();
  {
    std::lock_guard guard(c.lock);
    c.state.ProgressDialogUp = true;
  }
  c.up.notify_all();
}

void TSendProgressDialog::Painted() {
  ExceptionDialogState().DialogPainted = true;
}

void InstallSendProgressView(std::shared_ptr<TSendProgressView> view) {
  TProgressController& c = Controller();
  {
    std::lock_guard guard(c.lock);
    c.view = view ? std::move(view) : std::make_shared<THeadlessSendProgressView>();
  }
  // A sending error is shown in a box of its own while the dialog is up.
  SafetyHooks().SendProgressShowing = [] { return SendProgressState().ProgressWindow != 0; };
}

void StartSendProgressDialog(bool Modal, const TCrashModuleOptions& options) {
  TProgressController& c = Controller();
  JoinDialogThread();  // a dialog of an earlier attempt has ended by now
  std::shared_ptr<TSendProgressView> view;
  {
    std::lock_guard guard(c.lock);
    const int32_t position = c.state.ProgressPosition;
    c.state = TSendProgressState{};
    c.state.ProgressPosition = position;
    c.dialog.reset();
    c.direct = HandleInRaisingThread.load();
    c.messageWord = options.GetExpandedCustomizedText(TMessageType::mtSendDialog_Message);
    c.stepTexts[0] = options.GetExpandedCustomizedText(TMessageType::mtSendDialog_Connecting);
    c.stepTexts[1] = options.GetExpandedCustomizedText(TMessageType::mtSendDialog_Connected);
    c.stepTexts[2] = options.GetExpandedCustomizedText(TMessageType::mtSendDialog_Sending);
    view = c.view;
  }

  TExceptionDialogState& dialogState = ExceptionDialogState();
  if (!options.CommonSendOptions().Contains(TCommonSendOption::sndShowSendDialog) ||
      !AnySendModeSet(options) || !view->CanShowDialogs() || dialogState.DialogFailed) {
    dialogState.DialogPainted = true;
    return;
  }

  dialogState.DialogPainted = false;
  PrepareDialogWindow(options, !Modal || HandleInRaisingThread.load());
  TSendProgressDialog* dialog = nullptr;
  {
    std::lock_guard guard(c.lock);
    // Direct mode shows a modeless dialog whatever was asked.
    c.dialog = std::make_unique<TSendProgressDialog>(
        Modal && !c.direct, options.GetExpandedCustomizedText(TMessageType::mtSendDialog_Caption));
    dialog = c.dialog.get();
    dialog->OwnCaption = PaintsOwnCaption(options);
    dialog->TopMost = dialogState.TopMostMode;
    if (!c.direct) {
      const TLibraryThreadStart own;
      c.dialogThread = std::thread([view, dialog] { view->Run(*dialog); });
    }
  }
  if (c.direct) view->Run(*dialog);

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kProgressDialogWaitMs);
  std::unique_lock wait(c.lock);
  while (!c.state.ProgressDialogUp && std::chrono::steady_clock::now() < deadline) {
    if (c.direct) {
      wait.unlock();
      PumpSafely(*view);
      wait.lock();
    }
    c.up.wait_for(wait, kPumpSlice);
  }
  if (!c.state.ProgressDialogUp) {
    // Go on without the dialog: the operations do nothing from here on.
    c.state.ProgressWindow = 0;
    wait.unlock();
    view->Close();
  }
}

void CloseProgressDialog() {
  WithLiveView([](TSendProgressView& view) { view.Close(); });
  JoinDialogThread();
  // Later operations must not reach a window that no longer exists.
  TProgressController& c = Controller();
  std::lock_guard guard(c.lock);
  c.state.ProgressWindow = 0;
}

void SetProgressText(const std::string& text) {
  WithLiveView([&](TSendProgressView& view) { view.SetText(text); });
}

void ShowProgressStep(const std::string& text) {
  std::string line;
  {
    TProgressController& c = Controller();
    std::lock_guard guard(c.lock);
    char counts[32];
    std::snprintf(counts, sizeof counts, " %d/%d: ", c.state.ProgressStepNumber,
                  c.state.ProgressStepCount);
    line = c.messageWord + counts + text;
  }
  SetProgressText(line);
}

void SetProgressPosition(int32_t percent) {
  percent = std::min(percent, 100);
  WithLiveView([&](TSendProgressView& view) {
    TProgressController& c = Controller();
    {
      std::lock_guard guard(c.lock);
      if (percent < c.state.ProgressPosition) return;
      c.state.ProgressPosition = percent;
    }
    view.SetPosition(percent);
  });
}

void AdvanceProgress(int32_t delta) {
  if (delta <= 0) return;
  int32_t target = 0;
  {
    TProgressController& c = Controller();
    std::lock_guard guard(c.lock);
    target =
        static_cast<int32_t>(std::min<int64_t>(int64_t{c.state.ProgressPosition} + delta, 100));
  }
  SetProgressPosition(target);
}

void ResetProgressPosition() {
  WithLiveView([](TSendProgressView& view) {
    TProgressController& c = Controller();
    {
      std::lock_guard guard(c.lock);
      c.state.ProgressPosition = 0;
    }
    view.SetPosition(0);
  });
}

void SetProgressSteps(int32_t number, int32_t count) {
  TProgressController& c = Controller();
  std::lock_guard guard(c.lock);
  c.state.ProgressStepNumber = number;
  c.state.ProgressStepCount = count;
}

void PumpProgressMessages() {
  bool direct = false;
  std::shared_ptr<TSendProgressView> view = LiveView(direct);
  if (view && direct) PumpSafely(*view);
}

void SendProgressCallback(int32_t kind, uint64_t total, uint64_t sent) {
  std::string text;
  {
    TProgressController& c = Controller();
    std::lock_guard guard(c.lock);
    if (kind < 0 || kind > 2) return;
    text = c.stepTexts[kind];
  }
  if (kind == 0) ResetProgressPosition();
  SetProgressText(text);
  if (kind != 2) return;
  // Nothing to send is all sent; more than announced is still complete.
  const double share = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(sent) / total);
  SetProgressPosition(static_cast<int32_t>(std::lround(share * 100)));
}

TSendProgressState SendProgressState() {
  TProgressController& c = Controller();
  std::lock_guard guard(c.lock);
  return c.state;
}

}  // namespace qm::crashreport
