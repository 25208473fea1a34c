// The send-progress dialog: when it is shown, how it is placed, the bar's
// bounds and monotony, the callback of the uploads, and the start-up wait
// that gives up on a dialog that never comes up.
#include "crashreport/report/dialog_progress.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "crashreport/capture/intercept_state.h"
#include "dialog_test_support.h"

namespace qm::crashreport {
namespace {

// Records what the dialog would show. A modal dialog blocks in Run until
// Close, as a real message loop would.
class TRecordingView : public TSendProgressView {
public:
  explicit TRecordingView(bool comesUp = true) : fComesUp(comesUp) {}

  bool CanShowDialogs() override { return true; }
  void Run(TSendProgressDialog& dialog) override {
    {
      // The scope ends before the dialog is told anything. fLock is not recursive, so a call back
      // into SetText or SetPosition from this thread would deadlock if it were still held.
      std::lock_guard guard(fLock);
      fRunThread = std::this_thread::get_id();
      fModal = dialog.Modal();
      fPlacement = dialog.Placement(200, 100);
    }
    // Returning without Created leaves the dialog with no window handle, which is the start-up
    // failure the bounded wait has to survive.
    if (!fComesUp) return;
    dialog.Created(7);
    dialog.GotFocus();
    dialog.Painted();
    // A modeless dialog must not block here: in the raising thread Run is called by the very
    // thread that later has to call Close.
    if (!dialog.Modal()) return;
    std::unique_lock wait(fLock);
    // The predicate covers a Close that arrives before the wait begins as well as spurious
    // wake-ups. fClosed is never reset, so one view serves a single modal run.
    fClosedSignal.wait(wait, [this] { return fClosed; });
  }
  void SetText(const std::string& text) override {
    std::lock_guard guard(fLock);
    fTexts.push_back(text);
  }
  void SetPosition(int32_t percent) override {
    std::lock_guard guard(fLock);
    fPositions.push_back(percent);
  }
  void Close() override {
    {
      std::lock_guard guard(fLock);
      fClosed = true;
    }
    // Notified after the lock is released, so that the woken Run can take it at once.
    fClosedSignal.notify_all();
  }
  void PumpMessages() override {
    std::lock_guard guard(fLock);
    ++fPumps;
  }

  std::mutex fLock;
  std::condition_variable fClosedSignal;
  bool fComesUp;
  bool fClosed = false;
  bool fModal = false;
  int fPumps = 0;
  std::thread::id fRunThread;
  TWindowRect fPlacement;
  std::vector<std::string> fTexts;
  std::vector<int32_t> fPositions;
};

// Each test installs a recording view, starts the dialog and then compares two sides: the shared
// SendProgressState() and what the view was told. A modal dialog's view is also used from the
// dialog's own thread, hence the locks around the records.
class SendProgress : public testing::TDialogFixture {
protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    // At least one send mode has to be on, otherwise no progress dialog is shown at all.
    SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);
    // A fixed work area makes the placements computable for the 200 x 100 window that Run asks
    // about.
    ExceptionDialogState().DialogWorkArea = {0, 0, 1000, 800};
    HandleInRaisingThread = false;
  }
  void TearDown() override {
    // Closed while its view is still installed, because a modal Run left over from a test returns
    // only after Close.
    CloseProgressDialog();
    InstallSendProgressView(nullptr);
    HandleInRaisingThread = false;
    TDialogFixture::TearDown();
  }

  std::shared_ptr<TRecordingView> Install(bool comesUp = true) {
    auto view = std::make_shared<TRecordingView>(comesUp);
    InstallSendProgressView(view);
    return view;
  }
};

TEST_F(SendProgress, NoDialogWhenTheOptionsOrTheDisplayDoNotAllowOne) {
  struct TCase {
    const char* name;
    bool showOption;
    bool sendMode;
    bool dialogFailed;
  };
  // Each row spoils exactly one condition and leaves the other two favourable, so a dialog that
  // appears points to the rule that was missed.
  const TCase cases[] = {
      {"option off", false, true, false},
      {"no send mode", true, false, false},
      {"an earlier dialog failed", true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = Install();
    TCommonSendOptions send = fOptions.CommonSendOptions();
    send.Set(TCommonSendOption::sndShowSendDialog, c.showOption);
    fOptions.SetCommonSendOptions(send);
    SetSendModes(c.sendMode ? TEmailSendMode::esmSMTPServer : TEmailSendMode::esmNoSend,
                 TWebSendMode::wsmNoSend);
    ExceptionDialogState().DialogFailed = c.dialogFailed;
    StartSendProgressDialog(true, fOptions);
    SetProgressText("Connecting");
    SetProgressPosition(50);
    EXPECT_EQ(SendProgressState().ProgressWindow, 0u);
    // DialogPainted is expected to be true although nothing was painted, so the flag alone does
    // not prove that a window came up.
    EXPECT_TRUE(ExceptionDialogState().DialogPainted);
    EXPECT_TRUE(view->fTexts.empty());
    EXPECT_TRUE(view->fPositions.empty());
  }
  // The headless view has no display at all.
  InstallSendProgressView(nullptr);
  // The last row left DialogFailed set, which would suppress the dialog by itself. With it cleared
  // and a send mode still on, the absent view is what remains to prevent one.
  ExceptionDialogState().DialogFailed = false;
  fOptions.SetCommonSendOptions(TCommonSendOptions{TCommonSendOption::sndShowSendDialog});
  StartSendProgressDialog(true, fOptions);
  EXPECT_EQ(SendProgressState().ProgressWindow, 0u);
}

TEST_F(SendProgress, TheBarOnlyRisesAndStaysWithinItsRange) {
  auto view = Install();
  StartSendProgressDialog(true, fOptions);
  ResetProgressPosition();
  for (int32_t p : {10, 40, 0, 35, 40, 120, 50}) SetProgressPosition(p);
  AdvanceProgress(-30);
  AdvanceProgress(5);
  EXPECT_EQ(SendProgressState().ProgressPosition, 100);
  // After the initial 0, 10 and 40 pass, 0 and 35 are dropped, the equal 40 passes again, 120 is
  // cut to 100, 50 and the step of -30 are dropped, and the step of 5 from 100 is cut to 100
  // again.
  EXPECT_EQ(view->fPositions, (std::vector<int32_t>{0, 10, 40, 40, 100, 100}));

  // The reset is what lets the bar fall from 100, so the two relative steps add up from 0 to 60.
  ResetProgressPosition();
  AdvanceProgress(30);
  AdvanceProgress(30);
  EXPECT_EQ(SendProgressState().ProgressPosition, 60);
}

TEST_F(SendProgress, TheUploadCallbackNeverDividesByZero) {
  struct TCase {
    int32_t kind;
    uint64_t total, sent;
    int32_t position;
    const char* text;
  };
  // The rows run in order on one dialog, so a position can depend on the row before: 49 of 200
  // would be 24 but stays at the 25 already reached, until kind 0 starts again at 0. A total of 0
  // counts as finished. In the last row sent * 100 would wrap in 64 bits to 2^63 and give 2
  // instead of 50.
  const TCase cases[] = {
      {0, 0, 0, 0, "Connecting with server..."},
      {1, 0, 0, 0, "Connected with server."},
      {2, 200, 50, 25, "Sending message..."},
      {2, 200, 49, 25, "Sending message..."},  // never back
      {2, 0, 0, 100, "Sending message..."},
      {0, 0, 0, 0, "Connecting with server..."},  // a new attempt starts over
      {2, 10, 30, 100, "Sending message..."},
      {0, 0, 0, 0, "Connecting with server..."},
      {2, uint64_t{1} << 62, uint64_t{1} << 61, 50, "Sending message..."},
  };
  auto view = Install();
  StartSendProgressDialog(true, fOptions);
  for (const TCase& c : cases) {
    SendProgressCallback(c.kind, c.total, c.sent);
    EXPECT_EQ(SendProgressState().ProgressPosition, c.position) << c.kind << " " << c.sent;
    // Taken only after the callback, since SetText needs the same lock, and released at the end of
    // each turn for the next callback.
    std::lock_guard guard(view->fLock);
    EXPECT_EQ(view->fTexts.back(), c.text);
  }
}

TEST_F(SendProgress, AModalDialogRunsInItsOwnThreadCentredAndEndsOnClose) {
  auto view = Install();
  StartSendProgressDialog(true, fOptions);
  // A copy, so the checks see the state as it was while the dialog was up, whatever closing
  // changes later.
  const TSendProgressState state = SendProgressState();
  EXPECT_TRUE(state.ProgressDialogUp);
  EXPECT_EQ(state.ProgressWindow, 7u);
  // The step numbers alone send no text; they become the "Message 2/3: " prefix of the next
  // ShowProgressStep.
  SetProgressSteps(2, 3);
  ShowProgressStep("to someone@example.org");
  CloseProgressDialog();
  std::lock_guard guard(view->fLock);
  EXPECT_TRUE(view->fModal);
  EXPECT_NE(view->fRunThread, std::this_thread::get_id());
  // Centred in the work area: left is (1000 - 200) / 2 = 400 and top is (800 - 100) / 2 = 350.
  EXPECT_EQ(view->fPlacement, (TWindowRect{400, 350, 600, 450}));
  EXPECT_EQ(view->fTexts, (std::vector<std::string>{"Message 2/3: to someone@example.org"}));
  EXPECT_EQ(view->fPumps, 0);  // the dialog's own thread serves it
}

TEST_F(SendProgress, AModelessDialogSitsBottomRightAndIsPumpedByTheSender) {
  auto view = Install();
  StartSendProgressDialog(false, fOptions);
  SetProgressText("Sending");
  CloseProgressDialog();
  {
    // The lock is given up before the late text is sent, so a text that did reach the view would
    // fail the comparison rather than deadlock.
    std::lock_guard guard(view->fLock);
    EXPECT_FALSE(view->fModal);
    // Flush with the lower right corner: 1000 - 200 = 800 and 800 - 100 = 700.
    EXPECT_EQ(view->fPlacement, (TWindowRect{800, 700, 1000, 800}));
  }
  // After closing nothing reaches the dialog any more.
  SetProgressText("late");
  std::lock_guard guard(view->fLock);
  EXPECT_EQ(view->fTexts, (std::vector<std::string>{"Sending"}));
}

TEST_F(SendProgress, InTheRaisingThreadTheDialogIsModelessAndPumpedByEachOperation) {
  // This overrides the request for a modal dialog made by the true passed below.
  HandleInRaisingThread = true;
  auto view = Install();
  StartSendProgressDialog(true, fOptions);
  {
    std::lock_guard guard(view->fLock);
    EXPECT_FALSE(view->fModal);
    EXPECT_EQ(view->fRunThread, std::this_thread::get_id());
  }
  // Start-up may pump too, so only the difference counts: the two calls below together must pump
  // three times.
  const int pumpsBefore = view->fPumps;
  SetProgressText("Sending");
  PumpProgressMessages();
  EXPECT_EQ(view->fPumps, pumpsBefore + 3);
}

TEST_F(SendProgress, ADialogThatNeverComesUpIsGivenUpAfterABoundedWait) {
  auto view = Install(false);
  StartSendProgressDialog(true, fOptions);  // returns instead of waiting for ever
  EXPECT_FALSE(SendProgressState().ProgressDialogUp);
  EXPECT_EQ(SendProgressState().ProgressWindow, 0u);
  SetProgressText("nobody sees this");
  std::lock_guard guard(view->fLock);
  EXPECT_TRUE(view->fTexts.empty());
}

}  // namespace
}  // namespace qm::crashreport
