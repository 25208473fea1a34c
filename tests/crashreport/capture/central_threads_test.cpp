// Stopping real threads with the signal: registers noted, the count stands
// still until the thread is let go, and the slots serve again and again.
#include "crashreport/capture/central_threads.h"

#include <gtest/gtest.h>

#include "crashreport/capture/intercept_thread_state.h"
#include "tests/crashreport/capture/central_test_threads.h"

namespace qm::crashreport {
namespace {

// Runs the signal-based control against live counting threads. Suspend fills in the registers and
// holds the thread until Resume, or until a TPausedThreads that paused it goes out of scope. The
// stack grows downwards, so the stopped thread's Rsp must lie below its stack's top.
TEST(SignalThreadControl, StopsAThreadUntilItIsLetGo) {
  testing::TCountingThread worker;
  TThreadControl& control = SignalThreadControl();
  TCpuContext context;
  ASSERT_TRUE(control.Suspend(worker.ID(), context));
  EXPECT_NE(context.Rip, 0u);
  EXPECT_NE(context.Rsp, 0u);
  EXPECT_LT(context.Rsp, worker.Top());
  EXPECT_TRUE(worker.StandsStill());
  // Must come before worker is destroyed, since its destructor joins a thread that has to run to
  // see the stop flag.
  control.Resume(worker.ID());
  EXPECT_TRUE(worker.Runs());
}

TEST(SignalThreadControl, RefusesItselfAndThreadsThatEnded) {
  TCpuContext context;
  EXPECT_FALSE(SignalThreadControl().Suspend(CurrentThreadID(), context));
  EXPECT_FALSE(SignalThreadControl().Suspend(0, context));
  uint32_t ended = 0;
  // Joined first, so the noted ID belongs to a thread that has ended.
  std::thread([&] { ended = CurrentThreadID(); }).join();
  EXPECT_FALSE(SignalThreadControl().Suspend(ended, context));
}

TEST(SignalThreadControl, SlotsServeAgainAfterEachResume) {
  testing::TCountingThread first, second;
  for (int round = 0; round < 300; ++round) {
    TPausedThreads paused(SignalThreadControl());
    paused.Reserve(2);
    ASSERT_TRUE(paused.Pause(first.ID())) << round;
    ASSERT_TRUE(paused.Pause(second.ID())) << round;
  }
  EXPECT_TRUE(first.Runs());
  EXPECT_TRUE(second.Runs());
}

}  // namespace
}  // namespace qm::crashreport
