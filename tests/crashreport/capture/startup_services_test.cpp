// What start-up lends the library's own parts and shut-down takes back: the
// central handler behind the front door, the watchdog that follows this
// module's options, and the debug-data readers of module registration.
#include <gtest/gtest.h>

#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/freeze_watchdog.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/startup_library.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

class LibraryServices : public ::testing::Test {
protected:
  void TearDown() override {
    ChangeCentralReportSteps([](TCentralReportSteps& steps) { steps = TCentralReportSteps{}; });
    if (LibraryActive)
      LibraryShutDown();
  }

  // Reports built by the central handler since the test began.
  int ReportsBuilt() {
    reports = 0;
    ChangeCentralReportSteps([this](TCentralReportSteps& steps) {
      steps.BuildReportText = [this](const TReportRequest&) {
        ++reports;
        return std::string("report");
      };
    });
    const testing::ETestError error("handed over");
    ExceptionManager(&error, 0, TRaiserType::rtLocal, 0);
    return reports;
  }

  int reports = 0;
};

TEST_F(LibraryServices, TheCentralHandlerReportsOnlyWhileTheLibraryRuns) {
  LibraryStartUp();
  EXPECT_EQ(ReportsBuilt(), 1);
  LibraryShutDown();
  EXPECT_EQ(ReportsBuilt(), 0);
}

TEST_F(LibraryServices, TheWatchdogFollowsThisModulesOptionsAndStopsAtShutDown) {
  LibraryStartUp();
  EXPECT_FALSE(FreezeWatchdogRunning());  // off by default
  CurrentCrashLogOptions().SetFreezeActivate(true);
  EXPECT_TRUE(FreezeWatchdogRunning());
  CurrentCrashLogOptions().SetFreezeActivate(false);
  EXPECT_FALSE(FreezeWatchdogRunning());

  // Options of another module leave the watchdog alone.
  TCrashModuleOptionsEx other("other-module");
  other.SetFreezeActivate(true);
  EXPECT_FALSE(FreezeWatchdogRunning());

  CurrentCrashLogOptions().SetFreezeActivate(true);
  ASSERT_TRUE(FreezeWatchdogRunning());
  LibraryShutDown();
  EXPECT_FALSE(FreezeWatchdogRunning());
}

TEST_F(LibraryServices, ModuleRegistrationReadsDebugDataOnlyWhileTheLibraryRuns) {
  LibraryStartUp();
  const TModuleRegistrationHooks& hooks = ModuleRegistrationHooks();
  EXPECT_TRUE(hooks.CreateOptions);
  EXPECT_TRUE(hooks.LoadLibraryData);
  EXPECT_TRUE(hooks.FindOtherDebugData);
  LibraryShutDown();
  EXPECT_FALSE(hooks.CreateOptions);
  EXPECT_FALSE(hooks.LoadLibraryData);
  EXPECT_FALSE(hooks.FindOtherDebugData);
}

}  // namespace
}  // namespace qm::crashreport
