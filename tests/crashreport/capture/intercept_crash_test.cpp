// Uncaught exceptions and fatal signals, each in a forked child that starts
// the library, installs a central handler writing what it was given to a
// pipe, and then fails. The parent reads the pipe to its end and checks how
// the child ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/startup_library.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

// Just one of exitCode and signal is meaningful: a child killed by a signal keeps exitCode -1, and
// one that exited keeps signal 0.
struct TChildEnd {
  bool exited = false;
  int exitCode = -1;
  int signal = 0;
  std::string report;  // "class|message|same thread as the fault|handled elsewhere"
};

// The test framework catches what a test throws; a noexcept frame between
// it and the failure makes the throw an uncaught one.
void FailUncaughtBy(const std::function<void()>& fail) noexcept { fail(); }

// Forks a child that fails by way of fail, and returns how it ended with all that its handler
// wrote. passOn is what the handler returns.
TChildEnd RunChild(bool passOn, const std::function<void()>& fail) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const int out = fds[1];
    // Started after the fork, so what it sets up belongs to the child alone. The handler must be
    // set before the failure.
    LibraryStartUp();
    const uint32_t failingThread = CurrentThreadID();
    SetCentralExceptionHandler([out, failingThread, passOn](const TCentralHandlerCall& call) {
      // Every call appends a whole line to the same pipe, so a test that compares the full report
      // also proves that the handler ran only once.
      const std::string line = SafeClassName(call.Obj) + "|" + static_cast<const std::exception*>(call.Obj)->what() +
                               "|" + std::to_string(call.Params.ThreadID == failingThread) + "|" +
                               std::to_string(CurrentThreadID() != failingThread);
      (void)!write(out, line.data(), line.size());
      // For an uncaught exception false ends the child with code 1, and true leaves it to abort.
      return passOn;
    });
    FailUncaughtBy(fail);
    // Reached only if fail returns. 99 matches no expected code, and _exit skips the exit handlers
    // and stream buffers copied from the parent.
    _exit(99);
  }
  // The parent must drop its own write end, or the read below would never see the end of the pipe.
  close(fds[1]);
  TChildEnd end;
  char buffer[512];
  ssize_t n;
  // Read to the end before waiting: a child blocked on a full pipe could not finish while the
  // parent sat in waitpid.
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    end.report.append(buffer, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  end.exited = WIFEXITED(status);
  end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

[[noreturn]] void ThrowUncaught() {
  throw testing::ETestError("nobody catches this");
}

// The last two fields say that the failing thread is named, and that the handler ran on a
// different one.
TEST(UncaughtException, IsReportedOnceAndEndsTheProgramWithCodeOne) {
  const TChildEnd end = RunChild(false, [] { ThrowUncaught(); });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.report, "qm::crashreport::testing::ETestError|nobody catches this|1|1");
}

TEST(UncaughtException, OfAThrownValueWithoutClassIsReportedByAStandIn) {
  const TChildEnd end = RunChild(false, [] { throw 42; });
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.report, "qm::crashreport::EUnknownException|Exception of type int.|1|1");
}

// The handler still gets its call and writes the report before the abort.
TEST(UncaughtException, LeftToTheProgramEndsAsWithoutTheLibrary) {
  const TChildEnd end = RunChild(true, [] { ThrowUncaught(); });
  EXPECT_EQ(end.signal, SIGABRT);
  EXPECT_NE(end.report.find("nobody catches this"), std::string::npos);
}

// The handler would return false here, which ends in code 1 when it is called; SIGABRT and an
// empty report show that it was not.
TEST(UncaughtException, AnAbortIsNeverReported) {
  const TChildEnd end = RunChild(false, [] { throw EAbort(); });
  EXPECT_EQ(end.signal, SIGABRT);
  EXPECT_EQ(end.report, "");
}

TEST(UncaughtException, CaughtByTheProgramIsNotReported) {
  const TChildEnd end = RunChild(false, [] {
    try {
      ThrowUncaught();
    } catch (const std::exception&) {
    }
    // Ends the child here with a code of its own, so that 7 proves the catch was reached and left.
    _exit(7);
  });
  EXPECT_EQ(end.exitCode, 7);
  EXPECT_EQ(end.report, "");
}

TEST(FatalSignal, AnAccessViolationIsReportedByTheHandlingThreadAndEndsWithItsSignal) {
  // Mapped before the fork, so the child faults at the same address and the parent can work out
  // the expected text.
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  const TChildEnd end = RunChild(false, [page] { *static_cast<volatile int*>(page) = 1; });
  munmap(page, 4096);
  EXPECT_EQ(end.signal, SIGSEGV);
  // rfind from position 0 tests for a prefix. The address of the faulting instruction is not known
  // beforehand, so the text is checked up to it and the accessed address separately.
  EXPECT_EQ(end.report.rfind("qm::crashreport::EAccessViolation|Access violation at address 0x", 0), 0u)
      << end.report;
  char expected[64];
  std::snprintf(expected, sizeof expected, "Access of address 0x%016lX.|1|1", reinterpret_cast<unsigned long>(page));
  EXPECT_NE(end.report.find(expected), std::string::npos) << end.report;
}

TEST(FatalSignal, EachFatalSignalIsReportedAsItsExceptionClass) {
  const struct {
    int signal;
    const char* report;
  } cases[] = {
      {SIGFPE, "qm::crashreport::EMathError|Arithmetic error at address 0x"},
      {SIGILL, "qm::crashreport::EPrivilege|Illegal instruction at address 0x"},
      {SIGABRT, "qm::crashreport::EExternalException|Abnormal termination at address 0x"},
      {SIGTRAP, "qm::crashreport::EExternalException|Trace trap at address 0x"},
      {SIGBUS, "qm::crashreport::EExternalException|Bus error at address 0x"},
  };
  for (const auto& c : cases) {
    const int signal = c.signal;
    // The handler returns false here too, yet the child ends with the raised signal, not with code
    // 1 as for an uncaught exception.
    const TChildEnd end = RunChild(false, [signal] { raise(signal); });
    EXPECT_EQ(end.signal, c.signal);
    EXPECT_EQ(end.report.rfind(c.report, 0), 0u) << end.report;
  }
}

// The volatile array keeps each frame at 1 KiB or more, so an 8 MiB stack is gone in under 8192
// calls. Reading frame[0] after the call keeps the recursion from becoming a loop.
[[gnu::noinline]] int RecurseWithoutEnd(int depth) {
  volatile char frame[1024];
  frame[0] = char(depth);
  if (depth < 0)  // never: the stack runs out first
    return 0;
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

// The class tells the overflow from other bad accesses, while the message still begins as an
// access violation and the signal is the same SIGSEGV.
TEST(FatalSignal, AStackOverflowIsReportedFromTheAlternateStack) {
  const TChildEnd end = RunChild(false, [] { RecurseWithoutEnd(0); });
  EXPECT_EQ(end.signal, SIGSEGV);
  EXPECT_EQ(end.report.rfind("qm::crashreport::EStackOverflow|Access violation", 0), 0u) << end.report;
}

TEST(FatalSignal, InAWorkerThreadNamesThatThread) {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  const TChildEnd end = RunChild(false, [page] {
    // The handler compares with the thread that started the library, so a
    // fault in another thread reads "0" in the third field.
    std::thread worker([page] { *static_cast<volatile int*>(page) = 1; });
    // Does not return: the worker's signal ends the whole process.
    worker.join();
  });
  munmap(page, 4096);
  EXPECT_EQ(end.signal, SIGSEGV);
  EXPECT_EQ(end.report.rfind("qm::crashreport::EAccessViolation|", 0), 0u) << end.report;
  EXPECT_NE(end.report.find("|0|1"), std::string::npos) << end.report;
}

}  // namespace
}  // namespace qm::crashreport
