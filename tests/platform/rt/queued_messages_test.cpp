// The queue of failures said on the window thread, fed by threads that
// outlive what they report to: a hook taken away while another thread
// calls it, and a failure queued as the process ends.
#include "platform/rt/queued_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

namespace qm::platform {
namespace {

// The hook is taken away (as an application goes) while a thread is inside
// it: taking it away waits until the call is over, so that nothing the
// hook reaches is used after it has gone.
TEST(QueuedMessages, TakingTheHookAwayWaitsForACallUnderWay) {
  std::promise<void> entered;
  std::promise<void> release;
  bool finished = false;
  const auto previous = SetStepQueuedHook([&] {
    entered.set_value();
    release.get_future().wait();
    finished = true;
  });
  std::thread queuer([] { QueueErrorMessage(u"the viewer failed"); });
  entered.get_future().wait();
  auto taken_away = std::async(std::launch::async, [&] {
    SetStepQueuedHook(nullptr);
    return finished;
  });
  release.set_value();
  EXPECT_TRUE(taken_away.get()) << "the hook was taken away while it ran";
  queuer.join();
  SetStepQueuedHook(previous);
  RunQueuedSteps();
}

// A failure queued after the statics of a process ending have gone (a
// launcher's thread saying that the opener failed) neither crashes nor
// touches freed memory. The handler is registered before the queue is
// first used, so it runs after anything the queue's first use registered.
void QueueAsTheProcessEnds() { QueueErrorMessage(u"the opener failed"); }

TEST(QueuedMessagesDeathTest, AFailureQueuedAsTheProcessEndsIsHarmless) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        std::atexit(QueueAsTheProcessEnds);
        QueueErrorMessage(u"the editor failed");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qm::platform
