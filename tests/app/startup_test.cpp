// Start-up: the controller is started only when the suite's mutex is not
// held and its program is installed, the wait for it is bounded and blocks
// between looks, and the application runs its first idle step once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "app/suite_tool_start.h"
#include "app_test_support.h"
#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/window/clock.h"

namespace qm::app {
namespace {

using platform::tool_type;

// A starter whose every reach outside is recorded; the controller's program
// is an executable file in a private folder.
class StartUpTest : public ::testing::Test {
 protected:
  // Every hook of the starter that would reach outside the test is replaced: the program path, the
  // launch, the controller's window, the readiness look and the clock. A test changes the fields
  // below to choose an outcome and reads fLaunched, fLooks and the fake clock afterwards.
  void SetUp() override {
    fProgram = fScope.Path("controller");
    std::ofstream(fProgram) << "#!/bin/sh\n";
    ::chmod(fProgram.c_str(), 0700);
    fStarter.ToolFile = [this](tool_type) { return fProgram; };
    fStarter.Launch = [this](const std::string& file, const std::string&) {
      fLaunched.push_back(file);
      return fLaunchWorks;
    };
    fStarter.ControllerWindow = [this] { return fControllerWindow; };
    // The count goes up before it is compared, so fLooksUntilReady is the number of failed looks:
    // with 3, looks one to three say no and the fourth says yes.
    fStarter.ControllerReady = [this] { return ++fLooks > fLooksUntilReady; };
    fStarter.Clock = &fClock;
  }
  std::string fProgram;
  TProgramTestScope fScope;
  platform::TFakeClock fClock;
  TToolStarter fStarter;
  std::vector<std::string> fLaunched;
  bool fLaunchWorks = true;
  std::intptr_t fControllerWindow = 0;
  int fLooks = 0;
  // So high that the wait limit runs out first; a test that wants a ready controller lowers it.
  int fLooksUntilReady = 1'000'000;
};

TEST_F(StartUpTest, AKnownControllerIsNotStartedAgain) {
  // A window handle other than 0 counts as a controller already known, so the call succeeds
  // without a launch.
  fControllerWindow = 900;
  EXPECT_TRUE(StartSuiteTool(tool_type::Controller, "", fStarter));
  EXPECT_TRUE(fLaunched.empty());
}

TEST_F(StartUpTest, NoProgramToStartFailsSilentlyAndAtOnce) {
  const std::string plain = fScope.Path("plain");
  std::ofstream(plain) << "not a program";
  // Four paths that cannot be run: no name, a file that does not exist, a file without execute
  // permission, and a folder. Each must be turned down before Launch is reached.
  for (const std::string& file : {std::string(), fScope.Path("missing"), plain, fScope.folder.string()}) {
    SCOPED_TRACE(file);
    fStarter.ToolFile = [&file](tool_type) { return file; };
    EXPECT_FALSE(StartSuiteTool(tool_type::Controller, "", fStarter));
  }
  EXPECT_TRUE(fLaunched.empty());
  EXPECT_TRUE(fScope.Asked().empty());
  EXPECT_EQ(fClock.NowMs(), 0) << "nothing was waited for";
}

TEST_F(StartUpTest, AFailedStartIsAFatalErrorBox) {
  fLaunchWorks = false;
  EXPECT_FALSE(StartSuiteTool(tool_type::Controller, "", fStarter));
  ASSERT_EQ(fScope.Asked().size(), 1u);
  EXPECT_EQ(fScope.Asked()[0].caption, u"Fatal Error");
  // The path is widened one char at a time, which gives the right text as long as it is plain
  // ASCII.
  EXPECT_EQ(fScope.Asked()[0].text, u"Can't start \r" + std::u16string(fProgram.begin(), fProgram.end()));
  EXPECT_EQ(fScope.Asked()[0].kind, platform::TMessageKind::Warning);
}

TEST_F(StartUpTest, WaitsForTheControllerUntilItIsReady) {
  fLooksUntilReady = 3;
  EXPECT_TRUE(StartSuiteTool(tool_type::Controller, "", fStarter));
  EXPECT_EQ(fLaunched, std::vector<std::string>{fProgram});
  // Looks one to three fail and each is followed by a pause; the fourth succeeds at once, so three
  // intervals have passed and not four.
  EXPECT_EQ(fClock.NowMs(), 3 * fStarter.LookIntervalMs) << "one blocking pause between looks";
}

TEST_F(StartUpTest, GivesUpOnAControllerThatNeverGetsReady) {
  int yields = 0;
  // The yield hook is global to the process, so the previous one is kept and put back for the
  // tests that follow.
  const platform::TYieldHook previous = platform::SetYieldHook([&yields] { ++yields; });
  EXPECT_FALSE(StartSuiteTool(tool_type::Controller, "", fStarter));
  platform::SetYieldHook(previous);
  // The wait may overrun its limit by less than one interval, because time is checked between
  // pauses. A limit of 1000 with looks 100 apart would mean eleven looks, at 0, 100 and so on up
  // to 1000, hence the quotient plus one below.
  EXPECT_GE(fClock.NowMs(), fStarter.WaitLimitMs);
  EXPECT_LT(fClock.NowMs(), fStarter.WaitLimitMs + fStarter.LookIntervalMs);
  // Each look came after a pause of its own: the wait never spun.
  EXPECT_EQ(fLooks, fStarter.WaitLimitMs / fStarter.LookIntervalMs + 1);
  EXPECT_EQ(yields, fLooks) << "messages were let through once per look";
}

TEST_F(StartUpTest, AnotherToolCannotReportReadinessSoItsStartIsItsSuccess) {
  // For a tool other than the controller a launch that worked is enough: the readiness hook is not
  // called and the clock stays at 0.
  EXPECT_TRUE(StartSuiteTool(tool_type::ConcordanceTool, "a.txt", fStarter));
  EXPECT_EQ(fLooks, 0);
  EXPECT_EQ(fClock.NowMs(), 0);
}

TEST_F(StartUpTest, LaunchesARealProgram) {
  // Real processes are started here, without the recorded Launch hook.
  EXPECT_TRUE(LaunchProgram("/bin/true", ""));
  EXPECT_FALSE(LaunchProgram(fScope.Path("missing"), ""));
}

TEST_F(StartUpTest, WithTheMutexHeldNoControllerIsStarted) {
  const std::string mutex = fScope.Path("suite.lock");
  // This handle must live until the end of the test, since letting go of it would free the mutex
  // that BindToSuite is to find held.
  auto controller = TSuiteMutex::Create(mutex);
  ASSERT_NE(controller, nullptr);
  TProgramStartUp startup({tool_type::KeyWordsTool, mutex, fStarter});
  startup.BindToSuite();
  EXPECT_TRUE(startup.ControllerWasRunning());
  EXPECT_TRUE(fLaunched.empty());
}

TEST_F(StartUpTest, WithNoControllerInstalledStartUpGoesOnAtOnce) {
  // The system's own program files: no controller is installed beside the
  // test program.
  TToolStarter system = TToolStarter::System();
  // With the fake clock a wait that should not happen shows up in NowMs instead of costing real
  // time.
  system.Clock = &fClock;
  TProgramStartUp startup({tool_type::KeyWordsTool, fScope.Path("suite.lock"), system});
  startup.BindToSuite();
  EXPECT_FALSE(startup.ControllerWasRunning());
  EXPECT_FALSE(startup.ControllerStarted());
  EXPECT_EQ(fClock.NowMs(), 0) << "no wait without a controller";
  // The program still records which tool it is when there is no controller.
  EXPECT_EQ(platform::current_tool_var, tool_type::KeyWordsTool);
  EXPECT_EQ(platform::global_own_HWnd, 0);
  EXPECT_FALSE(platform::PostRequestToController(50)) << "requests go nowhere";
}

TEST_F(StartUpTest, AStartedControllerIsReadyOnceItHoldsTheMutex) {
  const std::string mutex = fScope.Path("suite.lock");
  // Declared outside the lambda so that the mutex stays held after Launch returns; a local there
  // would free it before the first look.
  std::unique_ptr<TSuiteMutex> controller;
  fStarter.Launch = [&](const std::string&, const std::string&) {
    controller = TSuiteMutex::Create(mutex);
    return true;
  };
  // With no hook given, the start-up tests readiness itself by looking for the mutex. At the first
  // check nobody holds it, so the launch goes ahead, and the launch takes it.
  fStarter.ControllerReady = nullptr;  // the start-up's own test
  TProgramStartUp startup({tool_type::KeyWordsTool, mutex, fStarter});
  startup.BindToSuite();
  EXPECT_FALSE(startup.ControllerWasRunning());
  EXPECT_TRUE(startup.ControllerStarted());
  EXPECT_EQ(fClock.NowMs(), 0) << "ready at the first look";
}

TEST_F(StartUpTest, TheApplicationIsTitledAndItsFirstIdleStepRunsOnce) {
  // Nobody holds this mutex, but the launch is merely recorded and the clock is fake, so binding
  // takes no real time.
  TProgramStartUp startup({tool_type::KeyWordsTool, fScope.Path("suite.lock"), fStarter});
  startup.BindToSuite();
  platform::TApplication& application = startup.CreateApplication();
  EXPECT_EQ(application.Title, u"Key words");
  int idles = 0;
  startup.Run([&] {
    // The step ends the application itself, which lets Run return.
    ++idles;
    application.Terminate();
  });
  EXPECT_EQ(idles, 1);
  // The handler is cleared after its first call, so a later idle moment cannot repeat the step.
  EXPECT_EQ(application.OnIdle, nullptr);
}

}  // namespace
}  // namespace qm::app
