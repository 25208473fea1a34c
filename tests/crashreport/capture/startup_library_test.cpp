// Unit steps, counted start and stop, and the options the program gets.
#include "crashreport/capture/startup_library.h"

#include <gtest/gtest.h>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "intercept_test_library.h"

namespace qm::crashreport {
namespace {

// Checks how a unit step reports its failure, how starts and stops are counted, and when the live
// options may be used. The error hook and the activity flags are shared by the whole process, so
// each test puts back what it changed. The fixture-based test at the end needs a running library,
// while the two before it begin with a stopped one.
void StepThatFailsWithX() { throw testing::ETestError("x"); }
void StepThatThrowsAnInt() { throw 42; }
void StepThatSucceeds() {}

TEST(UnitSteps, AFailingStepNamesItselfAndItsError) {
  // With a hook set the step would end in EAbort, and the messages below would not appear.
  SetUnitStepErrorHook(nullptr);
  struct TCase {
    void (*step)();
    const char* name;
    const char* expected;
  };
  // An int carries no message, so the second case falls back to the general text.
  const TCase cases[] = {
      {StepThatFailsWithX, "EHook.Init", "Critical error at: \"EHook.Init\"\r\nError: \"x\"."},
      {StepThatThrowsAnInt, "ECore.Init", "Critical error at: \"ECore.Init\"\r\nError: \"General internal error.\"."},
  };
  for (const TCase& c : cases) {
    try {
      RunUnitStepGuarded(c.step, c.name);
      ADD_FAILURE() << c.name << " did not fail";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), c.expected);
    }
  }
  EXPECT_NO_THROW(RunUnitStepGuarded(StepThatSucceeds, "ECore.Done"));
}

TEST(UnitSteps, WithAnErrorHookTheStepEndsSilently) {
  std::string told;
  SetUnitStepErrorHook([&](const std::string& text) { told = text; });
  EXPECT_THROW(RunUnitStepGuarded(StepThatFailsWithX, "EHook.Init"), EAbort);
  // The hook refers to the local string told, so it must be removed before the test returns.
  SetUnitStepErrorHook(nullptr);
  // The address differs from run to run, so only the text around it is compared.
  EXPECT_EQ(told.rfind("EHook.Init (Address: ", 0), 0u) << told;
  EXPECT_EQ(told.back(), ')');
}

TEST(LibraryStartAndStop, AreCountedAndLeaveNothingActive) {
  ASSERT_FALSE(LibraryActive);
  StartCrashLogLibrary();
  // Both pairs of functions share one count: two starts here, so the first stop leaves the library
  // active and the second ends it.
  LibraryStartUp();
  EXPECT_TRUE(LibraryActive);
  EXPECT_TRUE(LibraryActivitySwitch);
  LibraryShutDown();
  EXPECT_TRUE(LibraryActive);
  StopCrashLogLibrary();
  EXPECT_FALSE(LibraryActive);
  EXPECT_FALSE(LibraryActivitySwitch);
  LibraryShutDown();  // one stop too many does nothing
  EXPECT_FALSE(LibraryActive);
}

TEST(CurrentCrashLogOptionsBeforeStart, FailsWithTheActivationMessage) {
  try {
    CurrentCrashLogOptions();
    FAIL() << "no failure";
  } catch (const ECrashLogAssertion& failure) {
    const std::string text = failure.what();
    EXPECT_EQ(text.rfind("\r\nCannot use 'CurrentCrashLogOptions' function in module \"test_crashcapture\" "
                         "without activate CrashLog.\r\n",
                         0),
              0u)
        << text;
  }
  EXPECT_FALSE(CurrentModuleOptionsActive());
}

class CurrentCrashLogOptionsTest : public testing::StartedLibrary {};

TEST_F(CurrentCrashLogOptionsTest, IsTheSameLiveObjectWithBuiltInDefaults) {
  TCrashModuleOptionsEx& options = CurrentCrashLogOptions();
  EXPECT_TRUE(options.Active());
  EXPECT_TRUE(CurrentModuleOptionsActive());
  options.SetOutputPath("/data/user/");
  // The path set through the first reference is read back through a new call, which a copy of the
  // options would not allow.
  EXPECT_EQ(&CurrentCrashLogOptions(), &options);
  EXPECT_EQ(CurrentCrashLogOptions().OutputPath(), "/data/user/");
}

}  // namespace
}  // namespace qm::crashreport
