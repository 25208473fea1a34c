// The mark of work in progress: it lasts while any work runs, nested work
// included, and a command refused meanwhile tells the user through the
// busy notice once per refusal.
#include "platform/rt/work_in_progress.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

TEST(WorkInProgressTest, CommandsAreRefusedWithANoticeWhileAnyWorkRuns) {
  int notices = 0;
  const TBusyNotice previous = SetBusyNotice([&notices] { ++notices; });
  EXPECT_FALSE(RefusedWhileWorking());
  {
    const TWorkInProgress outer;
    {
      const TWorkInProgress inner;
      EXPECT_TRUE(RefusedWhileWorking());
    }
    EXPECT_TRUE(WorkInProgress()) << "the outer work still runs";
    EXPECT_TRUE(RefusedWhileWorking());
  }
  EXPECT_FALSE(WorkInProgress());
  EXPECT_FALSE(RefusedWhileWorking());
  EXPECT_EQ(notices, 2);
  SetBusyNotice(previous);
}

TEST(WorkInProgressTest, AModalAnswerIsNoMoreWorkAndTheWorkGoesOnAfterIt) {
  const TWorkInProgress work;
  {
    const TModalAnswerWait answering;
    EXPECT_FALSE(WorkInProgress());
    {
      const TWorkInProgress started_by_the_answer;
      EXPECT_TRUE(WorkInProgress());
    }
    EXPECT_FALSE(WorkInProgress());
  }
  EXPECT_TRUE(WorkInProgress());
}

}  // namespace
}  // namespace qm::platform
