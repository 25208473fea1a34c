// Throw sites: each throw is noted where it was made, with the stack of the
// throw; an uncaught throw is reported at its throw with that stack; an
// exception escaping a library-wrapped thread is reported; and, when the
// options ask for it, a handled exception is reported once at the end of
// its catch block.
#include "crashreport/capture/intercept_throw.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "crashreport/capture/central_rules.h"
#include "crashreport/capture/intercept_handled.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/lists_crashthread.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/stack_live.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

using testing::ETestError;

// Code addresses of the two throwing functions, to tell where a throw was.
[[gnu::noinline]] void ThrowFirst() { throw ETestError("first"); }
[[gnu::noinline]] void ThrowSecond() { throw ETestError("second"); }
[[gnu::noinline]] void CallsThrowFirst() {
  ThrowFirst();
  asm volatile("");  // a frame of its own
}

bool IsInside(uintptr_t address, void (*function)()) {
  const auto start = reinterpret_cast<uintptr_t>(function);
  return address > start && address < start + 512;
}

// The throw site of what f throws, caught here.
TThrowSite SiteOf(void (*f)()) {
  StartThrowRecording();
  try {
    f();
  } catch (const ETestError&) {
  }
  StopThrowRecording();
  return LastThrowSite();
}

TEST(ThrowSites, EachThrowIsNotedAtItsThrowingCallWithTheCallsAboveIt) {
  const TThrowSite first = SiteOf(CallsThrowFirst);
  const TThrowSite second = SiteOf(ThrowSecond);
  EXPECT_TRUE(IsInside(ThrowAddress(first), ThrowFirst));
  EXPECT_TRUE(IsInside(ThrowAddress(second), ThrowSecond));
  ASSERT_GE(first.FrameCount, 2);
  EXPECT_TRUE(IsInside(first.Frames[1], CallsThrowFirst));
  EXPECT_EQ(first.ThreadID, CurrentThreadID());
}

// The report's identifier is made of its call stack: throws of one class
// at two places are two faults. The started library knows the program's
// debug information.
class ThrowSitesReported : public testing::StartedLibrary {};

TEST_F(ThrowSitesReported, ThrowsAtTwoPlacesHaveCallStacksOfTheirOwnAndTwoIdentifiers) {
  const TThrowSite first = SiteOf(CallsThrowFirst);
  const TThrowSite second = SiteOf(ThrowSecond);
  auto stackOf = [](const TThrowSite& site) {
    return BuildUnwoundCallStack(ThrowAddress(site), std::vector<uintptr_t>(site.Frames, site.Frames + site.FrameCount),
                                 site.ThreadID);
  };
  const auto firstStack = stackOf(first);
  const auto secondStack = stackOf(second);
  ASSERT_GE(firstStack->Count(), 3);
  EXPECT_EQ(firstStack->GetItem(0)->ProcedureName, "ThrowFirst");
  EXPECT_EQ(firstStack->GetItem(1)->ProcedureName, "CallsThrowFirst");
  EXPECT_EQ(secondStack->GetItem(0)->ProcedureName, "ThrowSecond");
  EXPECT_NE(ExceptionIdentifier("same header", *firstStack), ExceptionIdentifier("same header", *secondStack));
}

TEST(ThrowSites, NothingIsNotedWhileRecordingIsOff) {
  StopThrowRecording();
  const TThrowSite before = LastThrowSite();
  try {
    ThrowSecond();
  } catch (const ETestError&) {
  }
  EXPECT_EQ(ThrowAddress(LastThrowSite()), ThrowAddress(before));
}

// std::exception is not the first base here, so its address differs from
// the object's.
struct TOtherBase {
  virtual ~TOtherBase() = default;
  int payload = 0;
};
struct ETwoBases : TOtherBase, std::exception {};

TEST(ThrowSites, TheThrownObjectIsKnownByItsMostDerivedAddress) {
  const ETwoBases error;
  const std::exception& asException = error;
  EXPECT_NE(static_cast<const void*>(&asException), static_cast<const void*>(&error));
  EXPECT_EQ(ThrownObjectAddress(&asException), static_cast<const void*>(&error));
  EXPECT_EQ(ThrownObjectAddress(nullptr), nullptr);
}

// An uncaught throw, in a child: the central handler writes whether the
// address is in the thrower, and whether the stack handed over for the
// report is the throw's.
[[noreturn, gnu::noinline]] void ThrowNobodyCatches() { throw ETestError("nobody catches this"); }
void FailUncaught() noexcept { ThrowNobodyCatches(); }

TEST(ThrowSites, AnUncaughtThrowIsReportedAtItsThrowWithTheStackOfTheThrow) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const int out = fds[1];
    LibraryStartUp();
    const uint32_t thread = CurrentThreadID();
    SetCentralExceptionHandler([out, thread](const TCentralHandlerCall& call) {
      std::vector<uintptr_t> frames;
      const bool published = ReportedThrowFrames(thread, call.Addr, frames);
      const std::string line = std::to_string(IsInside(call.Addr, ThrowNobodyCatches)) + "|" +
                               std::to_string(published) + "|" +
                               std::to_string(published && frames.size() > 2 && IsInside(frames[1], FailUncaught));
      (void)!write(out, line.data(), line.size());
      return false;
    });
    FailUncaught();
    _exit(99);
  }
  close(fds[1]);
  std::string report;
  char buffer[64];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(report, "1|1|1");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

// What the central handler was given, per call.
class ReportedExceptions : public testing::StartedLibrary {
 protected:
  void SetUp() override {
    StartedLibrary::SetUp();
    fBehaviour = CurrentCrashLogOptions().BehaviourOptions();
    SetCentralExceptionHandler([this](const TCentralHandlerCall& call) {
      std::lock_guard lock(fLock);
      fSeen.push_back(SafeClassName(call.Obj) + "|" + static_cast<const std::exception*>(call.Obj)->what() + "|" +
                      (call.Params.Handled ? "handled" : "unhandled") + "|" +
                      std::to_string(call.Params.ThreadID == fExpectedThread));
      return false;
    });
  }
  void TearDown() override {
    CurrentCrashLogOptions().SetBehaviourOptions(fBehaviour);
    StartedLibrary::TearDown();
  }
  std::vector<std::string> Seen() {
    std::lock_guard lock(fLock);
    return fSeen;
  }
  std::mutex fLock;
  std::vector<std::string> fSeen;
  uint32_t fExpectedThread = 0;
  TBehaviourOptions fBehaviour;
};

TEST_F(ReportedExceptions, AnExceptionEscapingAWrappedThreadIsReportedForThatThread) {
  TCrashThread worker([this] {
    fExpectedThread = CurrentThreadID();
    throw ETestError("the worker failed");
  });
  worker.Join();
  EXPECT_EQ(Seen(), std::vector<std::string>{"qm::crashreport::testing::ETestError|the worker failed|unhandled|1"});
}

TEST_F(ReportedExceptions, HandledExceptionsAreReportedOnlyWhenTheOptionsAskForIt) {
  fExpectedThread = CurrentThreadID();
  try {
    ThrowFirst();
  } catch (const ETestError&) {
  }
  EXPECT_TRUE(Seen().empty());

  TBehaviourOptions behaviour = fBehaviour;
  behaviour.Set(TBehaviourOption::boCatchHandledExceptions, true);
  CurrentCrashLogOptions().SetBehaviourOptions(behaviour);
  try {
    ThrowSecond();
  } catch (const ETestError&) {
  }
  EXPECT_EQ(Seen(), std::vector<std::string>{"qm::crashreport::testing::ETestError|second|handled|1"});
}


TEST_F(ReportedExceptions, AHandledExceptionHandedOverAsUnhandledIsNotReportedAgain) {
  const ETestError error("caught");
  const std::runtime_error other("other");
  TThreadRaiseState& state = ThreadRaiseState();
  const std::string savedClass = state.LastUnhandledClassName;
  const uintptr_t savedAddress = state.LastUnhandledAddress;
  state.LastUnhandledClassName = SafeClassName(&error);
  state.LastUnhandledAddress = 0x1234;

  EXPECT_FALSE(IsHandledExceptionToReport(&error, 0x1235)) << "the options do not ask for it";
  TBehaviourOptions behaviour = fBehaviour;
  behaviour.Set(TBehaviourOption::boCatchHandledExceptions, true);
  CurrentCrashLogOptions().SetBehaviourOptions(behaviour);
  const struct {
    const void* obj;
    uintptr_t addr;
    bool reported;
  } cases[] = {{&error, 0x1234, false}, {&error, 0x1235, true}, {&other, 0x1234, true}};
  for (const auto& c : cases) EXPECT_EQ(IsHandledExceptionToReport(c.obj, c.addr), c.reported) << c.addr;

  state.LastUnhandledClassName = savedClass;
  state.LastUnhandledAddress = savedAddress;
}

}  // namespace
}  // namespace qm::crashreport
