// Posting, sending, the loops and the timers of the message layer. Timed
// cases run on the fake clock, so they wait for nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/rt/queued_messages.h"
#include "platform/window/application.h"
#include "platform/window/message_loop.h"
#include "platform/services/message_numbers.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/recording_window.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TLog;
using testing::TRecordingWindow;

// Checks how messages and timer ticks travel through the loop to the windows. Two recording
// windows write what they get into one shared log, and handlers set on them post, send, yield or
// start inner loops. The log's order then shows when each message was handled and how calls
// nested. With the fake clock, time moves when a test advances it or the loop waits, so due times
// can be checked to the millisecond. The cases with a second thread at the end check that a
// waiting or yielding loop notices work queued elsewhere.
class MessageLoopTest : public ::testing::Test {
protected:
  TFakeClock clock;
  TMessageLoop loop{clock};
  // Both windows keep a reference to the log, so it is declared before them and outlives them.
  TLog log;
  TRecordingWindow a{"a", log};
  TRecordingWindow b{"b", log};
};

TEST_F(MessageLoopTest, PostedMessagesArriveInTheOrderPosted) {
  EXPECT_TRUE(loop.Post(a.Handle(), 1));
  EXPECT_TRUE(loop.Post(b.Handle(), 2));
  EXPECT_TRUE(loop.Post(a.Handle(), 3));
  EXPECT_THAT(log, IsEmpty());
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:1", "b:2", "a:3"));
}

TEST_F(MessageLoopTest, PostToAWindowThatIsNotOursFailsAndQueuesNothing) {
  TWindowHandle gone;
  {
    TRecordingWindow short_lived("gone", log);
    gone = short_lived.Handle();
  }
  // Three ways to name no window: zero, the handle of a window that has been destroyed, and a
  // number far beyond those given out.
  for (const TWindowHandle target : {TWindowHandle{0}, gone, b.Handle() + 1000}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(loop.Post(target, WM_USER));
    EXPECT_EQ(loop.Send(target, WM_USER), 0);
  }
  // A wait of no time reports whether anything is queued without handling it, so false means the
  // refused posts left nothing behind.
  EXPECT_FALSE(loop.WaitForMessage(0));
}

TEST_F(MessageLoopTest, MessagesForAWindowThatWentMeanwhileAreDropped) {
  auto c = std::make_unique<TRecordingWindow>("c", log);
  ASSERT_TRUE(loop.Post(c->Handle(), 1));
  ASSERT_TRUE(loop.Post(a.Handle(), 2));
  // Both posts were accepted while the window existed, so the target has to be looked up again at
  // delivery. The message behind the dropped one still arrives.
  c.reset();
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:2"));
}

TEST_F(MessageLoopTest, ProcessMessagesLeavesWhatHandlersPostForTheNextCall) {
  // The handler posts its own message again each time. A ProcessMessages that went on until the
  // queue was empty would never return here.
  a.On(1, [&](TMessage&) { loop.Post(a.Handle(), 1); });
  loop.Post(a.Handle(), 1);
  loop.ProcessMessages();
  EXPECT_EQ(log.size(), 1u);
  loop.ProcessMessages();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(MessageLoopTest, SendIsAnsweredInsideTheHandlerThatSendsIt) {
  intptr_t answer = 0;
  a.On(1, [&](TMessage&) {
    // Send runs b's handler before it returns, and that handler sends 3 back to a, which is still
    // inside 1. The answer is b's Result, 5 * 10 = 50.
    answer = loop.Send(b.Handle(), 2, 5);
    log.push_back("a:1 done");
  });
  // b calls back into a while a is still handling 1.
  b.On(2, [&](TMessage& m) {
    loop.Send(a.Handle(), 3);
    m.Result = static_cast<intptr_t>(m.WParam) * 10;
  });
  loop.Post(a.Handle(), 1);
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:1", "b:2", "a:3", "a:1 done"));
  EXPECT_EQ(answer, 50);
}

TEST_F(MessageLoopTest, AYieldInsideAHandlerHandlesTheRestOnce) {
  a.On(1, [&](TMessage&) {
    // The inner call takes b:2, which the outer call had still to handle. The outer one must then
    // find it gone, or b would get it twice.
    loop.ProcessMessages();
    log.push_back("a:1 done");
  });
  loop.Post(a.Handle(), 1);
  loop.Post(b.Handle(), 2);
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:1", "b:2", "a:1 done"));
}

TEST_F(MessageLoopTest, IdleRunsOnceEachTimeTheQueueEmpties) {
  int idle_calls = 0;
  loop.OnIdle = [&] {
    log.push_back("idle");
    // The first idle call posts 3, so the loop has work again and must come back to idle once
    // more. The second call ends Run.
    if (++idle_calls == 1)
      loop.Post(a.Handle(), 3);
    else
      loop.Terminate();
  };
  // Handling 1 posts 2: the queue is not empty between them.
  a.On(1, [&](TMessage&) { loop.Post(b.Handle(), 2); });
  loop.Post(a.Handle(), 1);
  loop.Run();
  EXPECT_THAT(log, ElementsAre("a:1", "b:2", "idle", "a:3", "idle"));
}

TEST_F(MessageLoopTest, TimersTickEveryIntervalWithoutCatchingUp) {
  EXPECT_TRUE(loop.SetTimer(a.Handle(), 7, 100));
  std::vector<uintptr_t> ticks;
  a.On(WM_TIMER, [&](TMessage& m) { ticks.push_back(m.WParam); });

  clock.Advance(99);
  loop.ProcessMessages();
  EXPECT_THAT(ticks, IsEmpty());
  clock.Advance(1);
  loop.ProcessMessages();
  EXPECT_THAT(ticks, ElementsAre(7u));
  // A loop that was late gets one tick, due again one interval later.
  clock.Advance(350);
  // The first tick came at 100 and the clock now stands at 450, past the due times 200, 300 and
  // 400. One tick is given for all of them and the next is due at 550: nothing at 549, the third
  // tick at 550.
  loop.ProcessMessages();
  clock.Advance(99);
  loop.ProcessMessages();
  EXPECT_EQ(ticks.size(), 2u);
  clock.Advance(1);
  loop.ProcessMessages();
  EXPECT_EQ(ticks.size(), 3u);

  EXPECT_TRUE(loop.KillTimer(a.Handle(), 7));
  // The second call finds no such timer any more and says so.
  EXPECT_FALSE(loop.KillTimer(a.Handle(), 7));
  clock.Advance(1000);
  loop.ProcessMessages();
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(MessageLoopTest, TimersAreRefusedForNoIntervalOrNoWindow) {
  EXPECT_FALSE(loop.SetTimer(a.Handle(), 1, 0));
  EXPECT_FALSE(loop.SetTimer(0, 1, 100));
}

TEST_F(MessageLoopTest, ATimerKilledByAnEarlierTickDoesNotFire) {
  loop.SetTimer(a.Handle(), 1, 100);
  loop.SetTimer(b.Handle(), 2, 100);
  // Both timers are due at 100 and a's is handled first. The loop must therefore check that a due
  // timer still exists just before it fires it, not only when it gathers the due ones.
  a.On(WM_TIMER, [&](TMessage&) { loop.KillTimer(b.Handle(), 2); });
  clock.Advance(100);
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:" + std::to_string(WM_TIMER)));
}

TEST_F(MessageLoopTest, RunSleepsUntilTheNextTimer) {
  int ticks = 0;
  a.On(WM_TIMER, [&](TMessage&) {
    if (++ticks == 3) loop.Terminate();
  });
  loop.SetTimer(a.Handle(), 1, 250);
  loop.Run();
  EXPECT_EQ(ticks, 3);
  // Nothing advances the clock here but the loop's own waits, so three ticks of 250 leave it at
  // exactly 750. Sleeping too long or too short would show in this number.
  EXPECT_EQ(clock.NowMs(), 750);
}

TEST_F(MessageLoopTest, WaitForMessageReturnsAtTheFirstOfMessageTimerOrTimeout) {
  EXPECT_FALSE(loop.WaitForMessage(250));
  EXPECT_EQ(clock.NowMs(), 250);

  loop.SetTimer(a.Handle(), 1, 100);
  // The timer was set at 250 and is due at 350, before the wait would run out at 500.
  EXPECT_TRUE(loop.WaitForMessage(250));
  EXPECT_EQ(clock.NowMs(), 350);
  // The timer is due and not yet handled, so left in place it could end the next wait instead of
  // the message.
  loop.KillTimer(a.Handle(), 1);

  loop.Post(a.Handle(), 1);
  EXPECT_TRUE(loop.WaitForMessage(250));
  EXPECT_EQ(clock.NowMs(), 350);
  // Waiting only reports that something is there. The message and the tick are left for
  // ProcessMessages or Run to deliver.
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(MessageLoopTest, ModalLoopsNestAndEachEndsOnItsOwnCondition) {
  bool outer_done = false;
  bool inner_done = false;
  a.On(1, [&](TMessage&) {
    loop.Post(b.Handle(), 2);
    // The outer loop stands still inside a's handler while the inner one delivers b:2, which meets
    // the inner condition. Message 3, which ends the outer loop, is posted only after that.
    EXPECT_TRUE(loop.RunModal([&] { return inner_done; }));
    log.push_back("inner ended");
    loop.Post(b.Handle(), 3);
  });
  b.On(2, [&](TMessage&) { inner_done = true; });
  b.On(3, [&](TMessage&) { outer_done = true; });
  loop.Post(a.Handle(), 1);
  EXPECT_TRUE(loop.RunModal([&] { return outer_done; }));
  EXPECT_THAT(log, ElementsAre("a:1", "b:2", "inner ended", "b:3"));
}

TEST_F(MessageLoopTest, AModalLoopLeavesTheMessagesAfterTheOneThatEndedIt) {
  bool done = false;
  a.On(1, [&](TMessage&) { done = true; });
  loop.Post(a.Handle(), 1);
  loop.Post(b.Handle(), 2);
  // The condition is tested after each message, not after the queue is empty, so b's message stays
  // queued for whoever runs next.
  EXPECT_TRUE(loop.RunModal([&] { return done; }));
  EXPECT_THAT(log, ElementsAre("a:1"));
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:1", "b:2"));
}

TEST_F(MessageLoopTest, TerminateEndsEveryModalLoop) {
  // RunModal gives true when its condition ended it and false when Terminate did. Starting from
  // true makes sure that the false checked below came from the inner loop.
  bool inner_returned = true;
  a.On(1, [&](TMessage&) {
    loop.Post(b.Handle(), 2);
    inner_returned = loop.RunModal([] { return false; });
  });
  b.On(2, [&](TMessage&) { loop.Terminate(); });
  loop.Post(a.Handle(), 1);
  EXPECT_FALSE(loop.RunModal([] { return false; }));
  EXPECT_FALSE(inner_returned);
}

TEST_F(MessageLoopTest, DroppedFilesReachTheWindowWithTheirNames) {
  std::vector<std::string> received;
  a.On(WM_DROPFILES, [&](TMessage& m) {
    ASSERT_NE(DroppedFilesOf(m), nullptr);
    // The names are copied out, so the check after ProcessMessages does not depend on the message
    // still being there.
    received = DroppedFilesOf(m)->Files;
  });
  EXPECT_TRUE(loop.PostDropFiles(a.Handle(), {"/data/a.lst", "/data/b c.lst"}));
  // A bare number in WParam is no file list.
  EXPECT_FALSE(loop.Post(a.Handle(), WM_DROPFILES, 1234));
  // Send refuses the bare number as Post does. Had it reached the handler, the null check there
  // would have failed the test.
  EXPECT_EQ(loop.Send(a.Handle(), WM_DROPFILES, 1234), 0);
  loop.ProcessMessages();
  EXPECT_THAT(received, ElementsAre("/data/a.lst", "/data/b c.lst"));
  // The message's number is looked at as well: for anything but WM_DROPFILES there is no list,
  // whatever WParam holds.
  EXPECT_EQ(DroppedFilesOf(TMessage{a.Handle(), WM_USER, 1234, 0, 0}), nullptr);
}

TEST(MessageLoopThreads, APostFromAnotherThreadWakesAWaitingLoop) {
  TMessageLoop loop;  // the system clock: Run really blocks
  TLog log;
  TRecordingWindow a("a", log);
  a.On(1, [&](TMessage&) { loop.Terminate(); });
  std::thread poster([&] {
    // The pause gives Run time to fall asleep first. If the post came earlier, Run would find it
    // queued and the test would still pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.Post(a.Handle(), 1);
  });
  loop.Run();
  poster.join();
  EXPECT_THAT(log, ElementsAre("a:1"));
}

// A failure queued by another thread wakes the application's waiting loop
// and is said on the loop's thread, as an error message.
TEST(MessageLoopThreads, AFailureQueuedFromAnotherThreadIsSaidByTheWaitingLoop) {
  TApplication application;  // the system clock: Run really blocks
  const testing::TScriptedAnswers answers(mrOk);
  std::thread queuer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QueueErrorMessage(u"the editor failed");
  });
  // The condition turns true once an error message has been asked for, so the loop must wake, say
  // the failure and then test the condition again. The scripted answer mrOk stands in for a user
  // closing the message.
  application.Messages().RunModal([&answers] { return !answers.Requests().empty(); });
  queuer.join();
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, u"the editor failed");
  EXPECT_EQ(answers.Requests()[0].kind, TMessageKind::Error);
}

// Long work yields through ProcessMessages without taking the lock when
// nothing is queued: a post from another thread must still be seen by the
// next yield, once.
TEST(MessageLoopThreads, AMessagePostedFromAnotherThreadIsHandledByTheNextYield) {
  TFakeClock clock;
  TMessageLoop loop{clock};
  TLog log;
  TRecordingWindow a("a", log);
  loop.ProcessMessages();
  // The thread is joined at once, so the post is complete before the next yield and the result
  // does not hang on timing.
  std::thread([&] { loop.Post(a.Handle(), 1); }).join();
  loop.ProcessMessages();
  // A second yield shows that the message was taken off the queue and is not handled again.
  loop.ProcessMessages();
  EXPECT_THAT(log, ElementsAre("a:1"));
}

}  // namespace
}  // namespace qm::platform
