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

#include "crashreport/capture/intercept_state.h"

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

}  // namespace
}  // namespace qm::crashreport
