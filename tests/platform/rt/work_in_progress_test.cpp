// The mark of work in progress: it lasts while any work runs, nested work
// included, and a command refused meanwhile tells the user through the
// busy notice once per refusal; what waits for the work's end runs once,
// when the last of it has ended, not while work is held up under a modal
// answer. A stop asked of the work stands through the start of each of its
// runs until the work ends.
#include "platform/rt/work_in_progress.h"

#include <gtest/gtest.h>

#include "platform/rt/globals.h"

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

TEST(WorkInProgressTest, WhatWaitsForTheEndRunsOnceWhenTheLastWorkHasEnded) {
  int runs = 0;
  const auto count = [&runs] { ++runs; };
  {
    const TWorkInProgress outer;
    WhenWorkHasEnded([] { ADD_FAILURE() << "an action replaced by a later one ran"; });
    WhenWorkHasEnded(count);
    {
      const TWorkInProgress inner;
    }
    {
      const TModalAnswerWait answering;
      const TWorkInProgress started_by_the_answer;
    }
    EXPECT_EQ(runs, 0) << "the outer work still runs";
  }
  EXPECT_EQ(runs, 1);
  {
    const TWorkInProgress again;
  }
  EXPECT_EQ(runs, 1) << "run once only";
  WhenWorkHasEnded(count);
  EXPECT_EQ(runs, 2) << "with no work in progress it runs at once";
  {
    const TWorkInProgress work;
    WhenWorkHasEnded(count);
    WhenWorkHasEnded(nullptr);
  }
  EXPECT_EQ(runs, 2) << "an empty action takes the place of the one waiting";
}

// The window closed while work runs asks it to stop at the end of its
// text: a run that starts later in the same work (the key words after the
// text's word list) must not start afresh as if nothing had been asked.
TEST(WorkInProgressTest, AStopAskedOfTheWorkStandsThroughEachRunsStartUntilTheWorkEnds) {
  ResetStopLevel();
  AskWorkToStop(1);
  ResetStopLevel();
  EXPECT_EQ(panic_mode, 0) << "asked of no work";
  {
    const TWorkInProgress work;
    ResetStopLevel();
    AskWorkToStop(1);
    EXPECT_EQ(panic_mode, 1);
    {
      const TWorkInProgress inner_run;
      ResetStopLevel();
      EXPECT_EQ(panic_mode, 1) << "a run of the work started afresh";
      panic_mode = 2;  // Stop pressed as well: sooner
      ResetStopLevel();
      EXPECT_EQ(panic_mode, 1);
    }
    ResetStopLevel();
    EXPECT_EQ(panic_mode, 1) << "the work still runs";
  }
  ResetStopLevel();
  EXPECT_EQ(panic_mode, 0) << "the stop outlived its work";
}

}  // namespace
}  // namespace qm::platform
