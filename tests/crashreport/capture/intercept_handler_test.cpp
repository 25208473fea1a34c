// HandleRaisedException and RunInRaisingThread with a recording central
// handler.
#include "crashreport/capture/intercept_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "crashreport/capture/events_record.h"
#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

using testing::ETestError;

// Raises exceptions against a central handler supplied by the test and checks the returned result,
// what the handler was given and which thread each part ran in. Raise fills a record and passes it
// to HandleRaisedException. The handler runs in another thread and leaves its findings in the
// fixture's members, which the test reads once Raise has returned. The later tests send work the
// other way with RunInRaisingThread; for that the handler first makes a record naming the raising
// thread active, and clears it before it returns.
class HandleRaised : public testing::StartedLibrary {
protected:
  void RecordCalls(bool result) {
    // The result is captured by value because the handler runs after RecordCalls has returned. The
    // fixture itself is captured by pointer, and TearDown removes the handler before the fixture
    // goes away.
    SetCentralExceptionHandler([this, result](const TCentralHandlerCall& call) {
      ++calls;
      lastCall = call;
      handlerThread = CurrentThreadID();
      return result;
    });
  }
  bool Raise(const void* obj, uintptr_t addr = 0x1234, bool handled = false) {
    TRaisedException raised;
    raised.Obj = obj;
    raised.Addr = addr;
    raised.Handled = handled;
    return HandleRaisedException(raised);
  }

  std::atomic<int> calls{0};
  TCentralHandlerCall lastCall;
  uint32_t handlerThread = 0;
};

TEST_F(HandleRaised, TheCentralHandlerRunsInAThreadOfItsOwnAndDecidesTheResult) {
  const ETestError error("boom");
  // Both results are tried, so an answer that ignores the handler would fail one of the rounds.
  for (const bool result : {false, true}) {
    RecordCalls(result);
    EXPECT_EQ(Raise(&error), result);
  }
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(lastCall.Obj, &error);
  EXPECT_EQ(lastCall.Addr, 0x1234u);
  // The call names the raising thread even though the handler itself runs in a different one.
  EXPECT_EQ(lastCall.Params.ThreadID, CurrentThreadID());
  EXPECT_NE(handlerThread, CurrentThreadID());
  EXPECT_EQ(ThreadRaiseState().LastUnhandledAddress, 0x1234u);
  EXPECT_NE(ThreadRaiseState().LastUnhandledClassName.find("ETestError"), std::string::npos);
  EXPECT_FALSE(ThreadRaiseState().InHandling);
}

TEST_F(HandleRaised, ExceptionsThatAreNotReportedPassOn) {
  // The handler would answer false, so a true result can only come from a raise that never reached
  // it.
  RecordCalls(false);
  const EAbort abort;
  EXPECT_TRUE(Raise(&abort));
  const ETestError error("boom");
  CurrentCrashLogOptions().SetActive(false);
  EXPECT_TRUE(Raise(&error));
  // Switched back on before LibraryActive is cleared, so that each raise is turned away for one
  // reason only.
  CurrentCrashLogOptions().SetActive(true);
  LibraryActive = false;
  EXPECT_TRUE(Raise(&error));
  LibraryActive = true;
  EXPECT_EQ(calls, 0);
}

TEST_F(HandleRaised, AHandledExceptionLeavesTheUnhandledNoteAlone) {
  RecordCalls(false);
  // The state belongs to the thread and outlives a test, so an address noted by an earlier raise
  // is wiped first.
  ThreadRaiseState().LastUnhandledAddress = 0;
  const ETestError error("caught");
  Raise(&error, 0x99, true);
  EXPECT_TRUE(lastCall.Params.Handled);
  EXPECT_EQ(ThreadRaiseState().LastUnhandledAddress, 0u);
}

TEST_F(HandleRaised, AFailingCentralHandlerLeavesTheExceptionToTheProgram) {
  // The exception is thrown in the handling thread. It must not escape from there, and the raise
  // then gets true, as if nothing had been reported.
  SetCentralExceptionHandler([](const TCentralHandlerCall&) -> bool { throw ETestError("handler fault"); });
  const ETestError error("boom");
  EXPECT_TRUE(Raise(&error));
}

TEST_F(HandleRaised, ReportsFromTwoThreadsDoNotOverlap) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  SetCentralExceptionHandler([&](const TCentralHandlerCall&) {
    // fetch_add returns the count before the addition: the first handler sees 0, and a second one
    // entering before the first has left sees 1 and sets the flag.
    if (inside.fetch_add(1) != 0)
      overlapped = true;
    // Stays inside for a while, so that the other thread has a real chance to enter if calls are
    // not serialized.
    for (int i = 0; i < 1000; ++i)
      std::this_thread::yield();
    inside.fetch_sub(1);
    ++calls;
    return false;
  });
  const ETestError error("boom");
  std::thread other([&] { Raise(&error); });
  Raise(&error);
  // Joined before the checks, since both raises must be finished and the other thread still uses
  // the local error.
  other.join();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(overlapped);
}

// The handler posts steps back to the raising thread, as the report does
// with events and dialogs.
class RaisingThreadSteps : public HandleRaised {
protected:
  void PostSteps(std::vector<std::function<void()>> steps) {
    // The steps are copied into the handler, because the caller's temporary list is gone by the
    // time an exception is raised.
    SetCentralExceptionHandler([this, steps](const TCentralHandlerCall& call) {
      TCrashExceptionRecord record;
      // Tells RunInRaisingThread which thread is waiting for the steps.
      record.ExceptionThreadID = call.Params.ThreadID;
      SetActiveExceptionRecord(&record);
      for (const auto& step : steps)
        RunInRaisingThread(step);
      // The record lives on this handler's stack, so the pointer must be withdrawn before the
      // handler returns.
      SetActiveExceptionRecord(nullptr);
      ++calls;
      return false;
    });
  }
};

TEST_F(RaisingThreadSteps, StepsPostedByTheHandlingThreadRunInTheRaisingThread) {
  std::vector<uint32_t> stepThreads;
  int afterSteps = 0;
  // Counts finished steps, including the one that throws: three steps give 3, while only two of
  // them note a thread.
  HandlingHooks().AfterRaisingThreadStep = [&] { ++afterSteps; };
  PostSteps({[&] { stepThreads.push_back(CurrentThreadID()); },
             [&] { throw ETestError("a failing event handler"); },
             [&] { stepThreads.push_back(CurrentThreadID()); }});
  const ETestError error("boom");
  EXPECT_FALSE(Raise(&error));
  EXPECT_EQ(stepThreads, (std::vector<uint32_t>{CurrentThreadID(), CurrentThreadID()}));
  EXPECT_EQ(afterSteps, 3);
}

TEST_F(RaisingThreadSteps, ASecondExceptionInsideAStepIsSwallowedAndTheReportGoesOn) {
  const ETestError nested("nested");
  // Starts as true, so the false expected below must have come from the nested raise.
  bool nestedResult = true;
  PostSteps({[&] { nestedResult = Raise(&nested); }});
  const ETestError error("boom");
  EXPECT_FALSE(Raise(&error));
  EXPECT_FALSE(nestedResult);
  // Only the outer exception reached the central handler; the nested one was answered without a
  // second call.
  EXPECT_EQ(calls, 1);
}

TEST(RunInRaisingThreadOutsideAReport, RunsInPlaceAndSwallowsFailures) {
  uint32_t ranIn = 0;
  // No record is active here, so there is no thread to hand the step to and it runs directly in
  // the caller.
  RunInRaisingThread([&] { ranIn = CurrentThreadID(); });
  EXPECT_EQ(ranIn, CurrentThreadID());
  RunInRaisingThread([] { throw ETestError("ignored"); });
}

TEST_F(HandleRaised, ExceptionManagerHandsOverHandleableObjectsOnly) {
  RecordCalls(false);
  const ETestError error("from the event loop");
  // The handler answers false, so this result shows that the object was handed over.
  EXPECT_FALSE(ExceptionManager(&error, 0x55, TRaiserType::rtLocal, 0));
  EXPECT_EQ(lastCall.RaiserType, TRaiserType::rtLocal);
  EXPECT_EQ(lastCall.Obj, &error);

  const EAbort abort;
  EXPECT_TRUE(ExceptionManager(&abort, 0x55, TRaiserType::rtLocal, 0));
  // A pointer to a plain int is not an exception object; it is passed on with true and the call
  // count stays at 1.
  int notAnObject = 0;
  EXPECT_TRUE(ExceptionManager(&notAnObject, 0x55, TRaiserType::rtLocal, 0));
  EXPECT_EQ(calls, 1);
}

TEST_F(RaisingThreadSteps, APumpThatFailsIsNotCalledAgainForTheRestOfTheWait) {
  std::atomic<int> pumped{0};
  HandlingHooks().PumpWhileWaiting = [&] {
    ++pumped;
    throw ETestError("a failing pump");
  };
  // The handler goes on once the wait has pumped; each step it posts then
  // gives the waiting thread another turn at pumping.
  SetCentralExceptionHandler([&](const TCentralHandlerCall& call) {
    // Without this wait the handler could finish before the raising thread had pumped even once,
    // and the count would be 0.
    while (pumped == 0)
      std::this_thread::yield();
    TCrashExceptionRecord record;
    record.ExceptionThreadID = call.Params.ThreadID;
    SetActiveExceptionRecord(&record);
    for (int step = 0; step < 3; ++step)
      RunInRaisingThread([] {});
    SetActiveExceptionRecord(nullptr);
    return false;
  });
  const ETestError error("boom");
  EXPECT_FALSE(Raise(&error));
  // The hook refers to the local counter, so it is removed before the counter goes out of scope.
  HandlingHooks().PumpWhileWaiting = nullptr;
  EXPECT_EQ(pumped, 1);
}

}  // namespace
}  // namespace qm::crashreport
