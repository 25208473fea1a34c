// The crash-report handlers: what each logs for the library's actions and
// failures, and that they never stop the library's own handling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/crash_handlers.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/options_module.h"
#include "platform/rt/log.h"

namespace qm::app {
namespace {

using crashreport::TCrashLogAction;

// Calls the crash-report handlers directly on a record built by hand and compares the log they
// leave with the exact lines expected. SetUp names a log file, turns logging on and links two
// modules and their options into the record. TearDown turns logging off and clears the report
// folder, because both settings live outside the fixture and would carry over into the next test.
// Reading the log also deletes it, so each comparison sees just what was written since the one
// before.
class CrashHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side from writing into each
    // other's log.
    fLog = (std::filesystem::temp_directory_path() / ("qm-crash-" + std::to_string(::getpid()) + ".log")).string();
    platform::SetLogFilename(fLog);
    platform::keeping_log = true;
    for (const char* name : {"/opt/qm/keywords", "/lib/libc.so.6"}) {
      auto module = std::make_unique<crashreport::TCrashModuleInfo>();
      module->Name = name;
      fModules.Add(std::move(module));
    }
    // The record points at the fixture's own members, so a change a handler makes to the options
    // can be read back from fOptions.
    fRecord.ModulesList = &fModules;
    fRecord.CurrentModuleOptions = &fOptions;
    fOptions.SetOutputPath("/opt/qm");
  }
  void TearDown() override {
    platform::keeping_log = false;
    SetCrashReportFolder("");
    std::filesystem::remove(fLog);
  }
  // The log's lines without their time stamps; the log is emptied.
  std::vector<std::string> TakeLogLines() {
    std::vector<std::string> lines;
    std::ifstream in(fLog);
    for (std::string line; std::getline(in, line);) {
      // A stamped line has its first colon at index 13, after "YYYY-MM-DD hh", and its text starts
      // at 20. A line without a stamp, such as "Module 1: /opt", has its colon at 8 and is kept
      // whole.
      const std::size_t stamp = line.find(':') == 13 ? 20 : 0;  // "YYYY-MM-DD hh:nn:ss "
      lines.push_back(line.substr(stamp));
    }
    // If the handler wrote nothing, the file is absent at the next call and the result is an empty
    // list, which is what the web-message cases expect.
    std::filesystem::remove(fLog);
    return lines;
  }

  std::string fLog;
  crashreport::TCrashModulesList fModules;
  crashreport::TCrashModuleOptions fOptions{"/opt/qm/keywords"};
  crashreport::TCrashExceptionRecord fRecord;
};

TEST_F(CrashHandlers, ANoticedErrorGoesToTheReportFolder) {
  SetCrashReportFolder("/home/u/qm");
  // Starts as false, so that a true can come from the handler alone.
  bool handled = false;
  ExceptionNotifyHandler(fRecord, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(fOptions.OutputPath(), "/home/u/qm");
  EXPECT_EQ(TakeLogLines(), (std::vector<std::string>{"Quillmark Error noticed", "Outputpath = /home/u/qm"}));
}

TEST_F(CrashHandlers, WithoutAReportFolderTheLibrarysChoiceStays) {
  bool handled = false;
  ExceptionNotifyHandler(fRecord, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(fOptions.OutputPath(), "/opt/qm");
}

TEST_F(CrashHandlers, EachActionIsLoggedAndCarriedOut) {
  struct TCase {
    TCrashLogAction action;
    std::vector<std::string> lines;
  };
  const TCase cases[] = {
      {TCrashLogAction::atShowingException,
       {"Module 1: /opt/qm/keywords", "Module 2: /lib/libc.so.6", "Showing error"}},
      {TCrashLogAction::atShownException, {"finished showing"}},
      {TCrashLogAction::atSavingLogFile, {"Saving error in /opt/qm/keywords.clf"}},
      {TCrashLogAction::atSavedLogFile, {"Saved"}},
      {TCrashLogAction::atSendingEmail, {"Sending email"}},
      {TCrashLogAction::atSentEmail, {"Sent email"}},
      {TCrashLogAction::atSendingWebMessage, {}},
      {TCrashLogAction::atSentWebMessage, {}},
      {TCrashLogAction::atTerminatingApplication, {"Quitting"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    bool execute = false;
    ExceptionActionNotifyHandler(fRecord, c.action, execute);
    EXPECT_TRUE(execute);
    EXPECT_EQ(TakeLogLines(), c.lines);
  }
}

TEST_F(CrashHandlers, AFailedActionIsLoggedAndItsRetryLeftAlone) {
  struct TCase {
    TCrashLogAction action;
    std::vector<std::string> lines;
  };
  const TCase cases[] = {
      {TCrashLogAction::atShowingException, {"***", "Failed to show"}},
      {TCrashLogAction::atShownException, {"***", "Failed to complete showing"}},
      {TCrashLogAction::atSavingLogFile, {"***", "Failed to save"}},
      {TCrashLogAction::atSavedLogFile, {"***", "Failed to complete save"}},
      {TCrashLogAction::atSendingEmail, {"***", "Failed to send"}},
      {TCrashLogAction::atSentEmail, {"***", "Failed to complete send"}},
      {TCrashLogAction::atSendingWebMessage, {"***"}},
      {TCrashLogAction::atTerminatingApplication, {"***", "Failed to quit"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // Both values are tried, since a handler that set a fixed answer would still pass with one of
    // them.
    for (const bool retry : {false, true}) {
      bool given = retry;
      ExceptionErrorNotifyHandler(fRecord, c.action, given);
      EXPECT_EQ(given, retry);
      EXPECT_EQ(TakeLogLines(), c.lines);
    }
  }
}

TEST_F(CrashHandlers, WithLoggingOffNothingIsWrittenButHandlingGoesOn) {
  platform::keeping_log = false;
  bool handled = false, execute = false;
  ExceptionNotifyHandler(fRecord, handled);
  ExceptionActionNotifyHandler(fRecord, TCrashLogAction::atSavingLogFile, execute);
  EXPECT_TRUE(handled && execute);
  // SetUp has already named the log, so this also shows that naming it creates no file.
  EXPECT_FALSE(std::filesystem::exists(fLog));
}

TEST_F(CrashHandlers, AreInstalledAndTakenBack) {
  InstallCrashHandlers();
  EXPECT_TRUE(crashreport::ExceptionNotify && crashreport::ExceptionActionNotify && crashreport::ExceptionErrorNotify);
  RemoveCrashHandlers();
  EXPECT_FALSE(crashreport::ExceptionNotify || crashreport::ExceptionActionNotify || crashreport::ExceptionErrorNotify);
  // These two lines are all that installing and removing write together. The "\r" is still there
  // because getline cuts at the newline alone.
  EXPECT_EQ(TakeLogLines(), (std::vector<std::string>{"quitting exception_handling_unit\r",
                                                       std::string(50, '*')}));
}

}  // namespace
}  // namespace qm::app
