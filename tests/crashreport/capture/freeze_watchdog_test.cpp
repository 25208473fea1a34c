// The freeze watchdog against a fake main loop on a fake clock: main loops
// that block beyond and below the freeze timeout, answers that reset the
// silence, and the main thread stopped only while its stack is copied.
#include "crashreport/capture/freeze_watchdog.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/startup_library.h"

namespace qm::crashreport {
namespace {

using std::chrono::milliseconds;

// A main loop that is blocked for the given stretches of fake time, with an
// answer between two stretches; once the script is played it answers every
// request and says so.
class TFakeMainLoop final : public TMainLoopProbe {
public:
  explicit TFakeMainLoop(std::deque<int> blockedMs) : fBlocked(std::move(blockedMs)) {}

  TAnswer Probe(milliseconds timeout) override {
    std::lock_guard lock(fLock);
    if (fNoWindowProbes > 0) {
      --fNoWindowProbes;
      fNow += timeout;
      return TAnswer::paNoMainWindow;
    }
    if (fInstantFailures > 0) {
      --fInstantFailures;
      return TAnswer::paTimedOut;
    }
    if (fBlocked.empty()) {
      fPlayed = true;
      fChanged.notify_all();
      return TAnswer::paAnswered;
    }
    int& rest = fBlocked.front();
    if (rest < timeout.count()) {
      fNow += milliseconds(rest);
      fBlocked.pop_front();
      return TAnswer::paAnswered;
    }
    fNow += timeout;
    rest -= int(timeout.count());
    return TAnswer::paTimedOut;
  }

  TFreezeClock::time_point Now() {
    std::lock_guard lock(fLock);
    return TFreezeClock::time_point(fNow);
  }

  // Requests answered "no main window" while fake time goes on.
  void StartWithoutWindow(int probes) { fNoWindowProbes = probes; }
  // Requests that fail at once, without any time passing.
  void StartWithInstantFailures(int probes) { fInstantFailures = probes; }

  // Safety bound only: the script plays in a few thousand steps.
  bool WaitUntilPlayed() {
    std::unique_lock lock(fLock);
    return fChanged.wait_for(lock, std::chrono::minutes(5), [this] { return fPlayed; });
  }

private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::deque<int> fBlocked;
  milliseconds fNow{0};
  int fNoWindowProbes = 0;
  int fInstantFailures = 0;
  bool fPlayed = false;
};

// A main thread stopped at a known instruction with a small stack of ours.
class TFakeMainThread final : public TThreadControl {
public:
  bool Suspend(uint32_t, TCpuContext& context) override {
    ++suspended;
    context.ContextFlags = kContextControlAndInteger;
    context.Rip = kBlockedInstruction;
    context.Rsp = reinterpret_cast<uintptr_t>(stack.data());
    return true;
  }
  void Resume(uint32_t) override { ++resumed; }

  static constexpr uintptr_t kBlockedInstruction = 0x401A2B;
  std::array<uintptr_t, 16> stack{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  int suspended = 0, resumed = 0;
};

struct TFreezeReport {
  uintptr_t addr;
  std::size_t stackBytes;
  uintptr_t firstWord;
  uint32_t thread;
  std::string message;
  bool mainThreadRunning;
};

class FreezeWatchdogTest : public ::testing::Test {
protected:
  // Plays the script with a freeze timeout of one second of fake time.
  std::vector<TFreezeReport> Play(std::deque<int> blockedMs, int noWindowProbes = 0, int instantFailures = 0) {
    auto loop = std::make_shared<TFakeMainLoop>(std::move(blockedMs));
    loop->StartWithoutWindow(noWindowProbes);
    loop->StartWithInstantFailures(instantFailures);
    TFreezeWatchdogSettings settings;
    settings.Probe = loop;
    settings.PollStep = milliseconds(1);
    settings.FreezeTimeout = [] { return milliseconds(1000); };
    settings.Now = [loop] { return loop->Now(); };
    settings.ThreadControl = &mainThread;
    settings.MainThreadID = 77;
    settings.MainThreadStackTop = reinterpret_cast<uintptr_t>(mainThread.stack.data() + mainThread.stack.size());
    settings.FreezeMessage = [] { return "The application seems to be frozen."; };
    std::vector<TFreezeReport> reports;
    settings.Report = [&](const TRaisedException& raised) {
      const auto* frozen = static_cast<const EFrozenApplication*>(raised.Obj);
      reports.push_back({raised.Addr, raised.TopOfStack - raised.StackPoint,
                         *reinterpret_cast<const uintptr_t*>(raised.StackPoint), raised.ReportedThreadID,
                         frozen->what(), mainThread.resumed == mainThread.suspended});
      if (failingReport)
        throw std::runtime_error("report failed");
    };
    TFreezeThread watchdog(settings);
    watchdog.Start();
    EXPECT_TRUE(loop->WaitUntilPlayed());
    watchdog.Terminate();
    watchdog.WaitFor();
    return reports;
  }

  TFakeMainThread mainThread;
  bool failingReport = false;
};

TEST_F(FreezeWatchdogTest, ReportsOnlyWhenTheSilenceReachesTheTimeout) {
  struct TCase {
    const char* name;
    std::deque<int> blockedMs;
    std::size_t reports;
  };
  const TCase cases[] = {
      {"answers at once", {0, 0, 0}, 0},
      {"blocked just below the timeout", {950}, 0},
      {"blocked just beyond the timeout", {1050}, 1},
      {"one report per freeze", {1500}, 1},
      {"still frozen after a second timeout", {2000}, 2},
      {"an answer resets the silence", {600, 600, 600}, 0},
  };
  for (const TCase& c : cases) {
    mainThread.suspended = mainThread.resumed = 0;
    EXPECT_EQ(Play(c.blockedMs).size(), c.reports) << c.name;
    EXPECT_EQ(mainThread.suspended, int(c.reports)) << c.name;
    EXPECT_EQ(mainThread.resumed, mainThread.suspended) << c.name;
  }
}

TEST_F(FreezeWatchdogTest, FreezeIsReportedAtTheBlockedInstructionOfTheMainThread) {
  const std::vector<TFreezeReport> reports = Play({1200});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].addr, TFakeMainThread::kBlockedInstruction);
  EXPECT_EQ(reports[0].thread, 77u);
  EXPECT_EQ(reports[0].stackBytes, sizeof mainThread.stack);
  EXPECT_EQ(reports[0].firstWord, 1u) << "the report reads a copy of the main thread's stack";
  EXPECT_EQ(reports[0].message, "The application seems to be frozen.");
  EXPECT_TRUE(reports[0].mainThreadRunning) << "the main thread goes on before the report is built";
}

TEST_F(FreezeWatchdogTest, NoMainWindowIsNoFreeze) {
  EXPECT_TRUE(Play({}, 200).empty());
  EXPECT_EQ(mainThread.suspended, 0);
}

TEST_F(FreezeWatchdogTest, RequestsFailingAtOnceAreNoFreeze) {
  // Far more failures than a timeout holds requests, but no time passes.
  EXPECT_TRUE(Play({}, 0, 200).empty());
  EXPECT_EQ(mainThread.suspended, 0);
}

TEST_F(FreezeWatchdogTest, FailedReportDoesNotStopTheWatching) {
  failingReport = true;
  EXPECT_EQ(Play({1100, 1100}).size(), 2u);
  EXPECT_EQ(mainThread.resumed, 2);
}

// A real thread blocked on a condition variable stands for the main thread.
TEST(FreezeWatchdog, RealBlockedThreadIsReportedAndGoesOn) {
  std::mutex lock;
  std::condition_variable changed;
  bool release = false;
  uint32_t blockedID = 0;
  uintptr_t blockedTop = 0;
  std::thread blocked([&] {
    std::unique_lock guard(lock);
    blockedID = CurrentThreadID();
    blockedTop = CurrentStackBounds().top;
    changed.notify_all();
    changed.wait(guard, [&] { return release; });
  });
  {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return blockedID != 0; });
  }
  auto loop = std::make_shared<TFakeMainLoop>(std::deque<int>{1000});
  TFreezeWatchdogSettings settings;
  settings.Probe = loop;
  settings.PollStep = milliseconds(1);
  settings.FreezeTimeout = [] { return milliseconds(1000); };
  settings.Now = [loop] { return loop->Now(); };
  settings.MainThreadID = blockedID;
  settings.MainThreadStackTop = blockedTop;
  std::vector<std::pair<uintptr_t, std::size_t>> reports;
  settings.Report = [&](const TRaisedException& raised) {
    reports.emplace_back(raised.Addr, raised.TopOfStack - raised.StackPoint);
  };
  TFreezeThread watchdog(settings);
  watchdog.Start();
  EXPECT_TRUE(loop->WaitUntilPlayed());
  watchdog.Terminate();
  watchdog.WaitFor();
  {
    std::lock_guard guard(lock);
    release = true;
  }
  changed.notify_all();
  blocked.join();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].first, 0u);
  EXPECT_GT(reports[0].second, 0u);
}

// A main loop without a window yet, which says when it is first asked.
class TNoWindowYet final : public TMainLoopProbe {
public:
  TAnswer Probe(milliseconds) override {
    std::call_once(fAskedOnce, [this] { fAsked.set_value(); });
    return TAnswer::paNoMainWindow;
  }
  std::future<void> Asked() { return fAsked.get_future(); }

private:
  std::once_flag fAskedOnce;
  std::promise<void> fAsked;
};

// Settings left as they are made (the real clock among them) serve; the
// watchdog, once it has looked and waits an hour for its next look, ends
// when told.
TEST(FreezeWatchdog, StopsAtOnceWhenToldWhileWaiting) {
  auto probe = std::make_shared<TNoWindowYet>();
  std::future<void> asked = probe->Asked();
  TFreezeWatchdogSettings settings;
  settings.Probe = probe;
  settings.PollStep = milliseconds(3600 * 1000);
  TFreezeThread watchdog(settings);
  watchdog.Start();
  asked.wait();
  watchdog.Terminate();
  watchdog.WaitFor();
}

TEST(FreezeWatchdog, ProcessWatchdogFollowsTheLibrarysOptions) {
  StartFreezeWatchdog();
  EXPECT_FALSE(FreezeWatchdogRunning()) << "the library is not started";

  StartCrashLogLibrary();
  StartFreezeWatchdog();
  EXPECT_FALSE(FreezeWatchdogRunning()) << "off by default";
  CurrentCrashLogOptions().SetFreezeActivate(true);
  StartFreezeWatchdog();
  EXPECT_TRUE(FreezeWatchdogRunning());
  StartFreezeWatchdog();
  StopFreezeWatchdog();
  EXPECT_FALSE(FreezeWatchdogRunning()) << "one watchdog, stopped once";
  StartFreezeWatchdog();
  EXPECT_TRUE(FreezeWatchdogRunning()) << "started again";
  StopFreezeWatchdog();
  CurrentCrashLogOptions().SetFreezeActivate(false);
  StopCrashLogLibrary();
}

}  // namespace
}  // namespace qm::crashreport
