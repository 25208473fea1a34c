// Escape in the real `keywords` program, driven by script without a
// screen, with no work running: there is nothing to stop, and nothing is
// asked.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

class ProgramIdleCommandsTest : public ProgramScriptTest {};

TEST_F(ProgramIdleCommandsTest, EscapeWithNothingRunningAsksNothing) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "key Esc\nwait-idle\nquit\n", "_QMDoYouWantToSaveXY no\n"), 0)
      << ProgramSaid();
  ASSERT_NE(Transcript().find("key Esc"), std::string::npos) << Transcript();
  EXPECT_EQ(Transcript().find("Stop what is running?"), std::string::npos) << Transcript();
}

}  // namespace
}  // namespace qm::app::testing
