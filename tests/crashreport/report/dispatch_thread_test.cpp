// The sending thread: it starts its steps only once the handler lock is
// free, holds the lock through all of them, runs them in order also when
// one throws, and is joined.
#include "crashreport/report/dispatch_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "dialog_test_support.h"

namespace qm::crashreport {
namespace {

class DispatchThread : public ::testing::Test {
 protected:
  std::function<void()> Step(const std::string& name) {
    return [this, name] {
      std::lock_guard<std::mutex> hold(fLock);
      fSteps.push_back(name + (HandlerLock().HeldByCallingThread() ? "" : " without the lock"));
    };
  }
  std::mutex fLock;
  std::vector<std::string> fSteps;
};

TEST_F(DispatchThread, RunsTheStepsInOrderUnderTheHandlerLockOnceItIsFree) {
  std::atomic<bool> handlingEnded{false};
  {
    std::lock_guard<THandlerLock> handling(HandlerLock());
    StartSendThread({[&, send = Step("send")] {
                       EXPECT_TRUE(handlingEnded) << "sending began while the exception was still handled";
                       send();
                     },
                     Step("checks"), Step("free call stack"), Step("terminate")});
    handlingEnded = true;
  }
  WaitForSendThreads();
  EXPECT_EQ(fSteps, (std::vector<std::string>{"send", "checks", "free call stack", "terminate"}));
  EXPECT_FALSE(HandlerLock().HeldByCallingThread());
}

TEST_F(DispatchThread, AThrowingStepDoesNotStopTheLaterOnesNorKeepTheLock) {
  StartSendThread({[] { throw std::runtime_error("sending failed"); }, Step("checks"), nullptr, Step("terminate")});
  WaitForSendThreads();
  EXPECT_EQ(fSteps, (std::vector<std::string>{"checks", "terminate"}));
  ASSERT_TRUE(HandlerLock().try_lock()) << "the lock was left held";
  HandlerLock().unlock();
}

// The central handler's entry with the library's own services: a report
// for a bug tracker while no tracker channel exists, so that the web step's
// events fire and the step fails without any network. The step makes the
// library's folder in the user's settings folder: a private one.
class DispatchFromTheHandler : public ::testing::Test {
 protected:
  const testing::TPrivateUserFolders fUserFolders;
  void SetUp() override {
    ResetLibraryEvents();
    TCrashModuleOptions options("");
    options.SetWebSendMode(TWebSendMode::wsmBugTracker1);
    options.SetAutoCrashOperation(TTerminateBtnOperation::tbNone);
    options.SetCommonSendOptions(TCommonSendOptions{TCommonSendOption::sndSendInSeparatedThread});
    TakeOverModuleOptions(options, "");
    fSavedRaisingThread = HandleInRaisingThread;
    ExceptionActionNotify = [this](const TCrashExceptionRecord& record, TCrashLogAction action, bool&) {
      std::lock_guard<std::mutex> hold(fLock);
      fEvents.push_back({action, CurrentThreadID(), record.ExceptionObject, record.CurrentModuleOptions});
    };
  }
  void TearDown() override {
    WaitForSendThreads();
    ResetLibraryEvents();
    TakeOverModuleOptions(TCrashModuleOptions(""), "");
    HandleInRaisingThread = fSavedRaisingThread;
  }

  struct TSeenEvent {
    TCrashLogAction action;
    uint32_t thread;
    const void* object;
    const TCrashModuleOptions* options;
  };
  std::mutex fLock;
  std::vector<TSeenEvent> fEvents;
  bool fSavedRaisingThread = false;
};

TEST_F(DispatchFromTheHandler, TheHandlingThreadLeavesTheSendingToASendingThread) {
  const int exceptionObject = 0;
  HandleInRaisingThread = false;
  {
    std::lock_guard<THandlerLock> handling(HandlerLock());
    CurrentExceptionRecord().ExceptionObject = &exceptionObject;
    DispatchReportSending();
    // A later change of the handler's options does not reach this report.
    CurrentOptions().SetWebSendMode(TWebSendMode::wsmNoSend);
    EXPECT_TRUE(fEvents.empty()) << "sending began while the exception was still handled";
  }
  WaitForSendThreads();
  ASSERT_EQ(fEvents.size(), 2u);
  EXPECT_EQ(fEvents[0].action, TCrashLogAction::atSendingWebMessage);
  EXPECT_EQ(fEvents[1].action, TCrashLogAction::atSentWebMessage);
  for (const TSeenEvent& event : fEvents) {
    EXPECT_NE(event.thread, CurrentThreadID());
    EXPECT_EQ(event.object, nullptr) << "the raising thread's object does not outlive its handling";
    EXPECT_EQ(event.options, &CurrentOptions());
  }
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeWebTrakerError);
}

TEST_F(DispatchFromTheHandler, InTheRaisingThreadItSendsAtOnce) {
  HandleInRaisingThread = true;
  DispatchReportSending();
  ASSERT_EQ(fEvents.size(), 2u);
  EXPECT_EQ(fEvents[0].thread, CurrentThreadID());
}

}  // namespace
}  // namespace qm::crashreport
