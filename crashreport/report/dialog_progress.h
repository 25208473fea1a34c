// The send-progress dialog: a line of text and a bar from 0 to 100 that the
// e-mail and web senders drive while a report goes out. The dialog runs in
// one of two ways: modal in a thread of its own (TSendDialogThread), while
// the sender works in another thread, or modeless in the sender's thread,
// kept alive by the message pumping inside every progress operation.
//
// The window belongs to a view (TSendProgressView); the model here holds
// the progress state, decides placement and caption, and does nothing while
// no dialog runs, so the senders may call the operations unconditionally.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

class TCrashModuleOptions;

// How long the starting thread waits for the dialog to come up before it
// goes on without one. It waits under the handler's lock, so an unbounded
// wait would stop every later report.
inline constexpr int32_t kProgressDialogWaitMs = 5000;

struct TSendProgressState {
  TWindowHandle ProgressWindow = 0;  // none when no dialog runs
  bool ProgressDialogUp = false;     // the dialog has the focus
  int32_t ProgressStepNumber = 0;    // message being sent, of
  int32_t ProgressStepCount = 0;     // this many
  int32_t ProgressPosition = 0;      // 0..100, only ever raised by the senders
};

// The dialog one view shows: its caption, placement and style, and the
// notices the view gives back.
class TSendProgressDialog {
public:
  TSendProgressDialog(bool modal, std::string caption)
      : fModal(modal), fCaption(std::move(caption)) {}

  bool Modal() const { return fModal; }
  const std::string& Caption() const { return fCaption; }
  // The library's own look draws the caption; a top-most dialog stays
  // above the other windows.
  bool OwnCaption = false;
  bool TopMost = false;
  // A modeless dialog has the small tool-window caption, sits in the
  // bottom-right corner of the work area and is not kept in front.
  bool ToolWindowCaption() const { return !fModal; }
  bool ForegroundGuard() const { return fModal; }
  TWindowRect Placement(int32_t width, int32_t height) const;

  // The view's notices: the dialog exists, it has the focus, it painted.
  void Created(TWindowHandle window);
  void GotFocus();
  void Painted();

private:
  bool fModal;
  std::string fCaption;
};

class TSendProgressView {
public:
  virtual ~TSendProgressView() = default;
  // False without a display or in a program without windows.
  virtual bool CanShowDialogs() = 0;
  // Shows the dialog. Modal: runs its message loop in the calling thread
  // until Close. Modeless: returns once the dialog exists.
  virtual void Run(TSendProgressDialog& dialog) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetPosition(int32_t percent) = 0;
  // Ends the dialog; safe from any thread and when it has already ended.
  virtual void Close() = 0;
  // Serves the modeless dialog's waiting messages.
  virtual void PumpMessages() = 0;
};

// Without a display: no dialog.
class THeadlessSendProgressView final : public TSendProgressView {
public:
  bool CanShowDialogs() override { return false; }
  void Run(TSendProgressDialog&) override {}
  void SetText(const std::string&) override {}
  void SetPosition(int32_t) override {}
  void Close() override {}
  void PumpMessages() override {}
};

// The view the dialog uses: the headless one until a window layer installs
// its own; nullptr puts the headless one back.
void InstallSendProgressView(std::shared_ptr<TSendProgressView> view);

// Shows the dialog when the options ask for it and it can be shown, and
// returns once it is up, or without a dialog. In direct mode
// (HandleInRaisingThread) the dialog is modeless in this thread; otherwise
// it runs in a thread of its own, modal when Modal.
void StartSendProgressDialog(bool Modal, const TCrashModuleOptions& options);
// Ends the dialog and waits for its thread; the operations do nothing
// afterwards.
void CloseProgressDialog();

void SetProgressText(const std::string& text);
// "Message 2/3: " and the text.
void ShowProgressStep(const std::string& text);
// Only raises the bar; a value above 100 counts as 100.
void SetProgressPosition(int32_t percent);
// A negative step is ignored: the bar never moves back.
void AdvanceProgress(int32_t delta);
// A new attempt begins: the bar starts again from 0.
void ResetProgressPosition();
void SetProgressSteps(int32_t number, int32_t count);
void PumpProgressMessages();
// The uploads' callback: kind 0 connecting, 1 connected, 2 sending (sent of
// total bytes; an empty upload is complete).
void SendProgressCallback(int32_t kind, uint64_t total, uint64_t sent);

TSendProgressState SendProgressState();

}  // namespace qm::crashreport
