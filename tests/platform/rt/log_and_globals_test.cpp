// The log writes only while logging is on; the yield hook lets a test stop
// a long loop the way the user's stop command does.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "tests/platform/rt/temp_folder.h"

namespace qm::platform {
namespace {

// Points the log at a file in the test's own folder, switches logging on and off, and reads the
// file back. The switch, the file name, the yield hook and panic_mode are global, so whatever a
// test changes is put back before the next one runs. The last test drives a loop through the hook
// in place of a user's stop command.
class Log : public testing::TTempFolderTest {
protected:
  // The log is switched off and loses its file name before the base class cleans up, so no later
  // line is sent to this folder.
  void TearDown() override {
    keeping_log = false;
    SetLogFilename("");
    TTempFolderTest::TearDown();
  }
  std::string LogText() const {
    std::ifstream in(PathOf("run.log"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(Log, WritesLinesOnlyWhileKeepingLog) {
  SetLogFilename(PathOf("run.log"));
  AddToLogFile(u"not kept");
  keeping_log = true;
  AddToLogFile(u"caf\u00E9 \U0001F600");
  LogUnitQuit("Wordlists");
  keeping_log = false;
  AddToLogFile(u"not kept either");
  EXPECT_EQ(LogText(), "caf\xC3\xA9 \xF0\x9F\x98\x80\nquit Wordlists, \n");
}

TEST_F(Log, TimedLinesStartWithTheDate) {
  SetLogFilename(PathOf("run.log"));
  keeping_log = true;
  AddToLogFile(u"started", true);
  const std::string text = LogText();
  // The date and time take 19 characters and " started" with its newline 9, so the line must have
  // 28; the digits themselves vary and are not compared.
  ASSERT_EQ(text.size(), std::string("YYYY-MM-DD hh:nn:ss started\n").size());
  EXPECT_EQ(text.substr(19), " started\n");
}

TEST_F(Log, UnwritableLogIsSkipped) {
  SetLogFilename(PathOf("no/such/folder/run.log"));
  keeping_log = true;
  AddToLogFile(u"lost quietly");
  // Not even the first missing folder is created.
  EXPECT_FALSE(std::filesystem::exists(PathOf("no")));
}

TEST(Yield, HookCanStopALongLoop) {
  panic_mode = 0;
  int calls = 0;
  const TYieldHook previous = SetYieldHook([&calls] {
    if (++calls == 3) panic_mode = 2;
  });
  int items = 0;
  // The third call sets panic_mode to 2, items still goes up to 3, and then the condition ends the
  // loop far below 100.
  for (; items < 100 && panic_mode < 2; ++items) MyYieldProcess();
  EXPECT_EQ(items, 3);
  // The hook refers to the local calls, so it must be replaced before this test returns.
  SetYieldHook(previous);
  panic_mode = 0;
  MyYieldProcess();
  // Still 3 after one more yield, so the old hook is no longer called.
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace qm::platform
