// The whole road of a crash, in forked children that start the library the
// way the program does (start-up, the report steps, the output folder, an
// ExceptionNotify handler) and then fail: the parent checks how the child
// ended, what the handler was told, and the report in the log file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/startup_library.h"
#include "crashreport/report/logfile_log.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "crashreport/report/wire_report_steps.h"

namespace qm::crashreport {
namespace {

class EWireTestError : public std::exception {
public:
  explicit EWireTestError(const char* message) : fMessage(message) {}
  const char* what() const noexcept override { return fMessage; }

private:
  const char* fMessage;
};

// Tells the parent the text of every message box the dialogs show.
class TPipeResponder final : public platform::TMessageResponder {
public:
  explicit TPipeResponder(int out) : fOut(out) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    const std::string line = "box|" + platform::Utf16ToUtf8(request.text) + "\n";
    (void)!write(fOut, line.data(), line.size());
    return request.default_answer;
  }

private:
  int fOut;
};

struct TChildEnd {
  int status = 0;
  // One line per ExceptionNotify call (class|message|whether the record's
  // log text holds the message), per action event (action|code) and per
  // message box (box|text); then whatever the child's failing step wrote.
  std::string told;
};

class CrashReportRoad : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_crwire_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr);
    fFolder = made;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

  // fail runs in the child with the pipe's write end; handled is what the
  // child's ExceptionNotify answers.
  TChildEnd RunChild(bool handled, const std::function<void(int out)>& fail) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      RunInChild(fds[1], handled, fail);
      _exit(99);
    }
    close(fds[1]);
    TChildEnd end;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
      end.told.append(buffer, std::size_t(n));
    close(fds[0]);
    waitpid(child, &end.status, 0);
    return end;
  }

  // The reports of every log file in the folder, read as the library
  // reads its log.
  std::vector<std::string> LoggedReports() const {
    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(fFolder)) {
      if (entry.path().extension() != ".clf" || !entry.is_regular_file())
        continue;
      const TLogFile log(entry.path().string(), true);
      for (int32_t i = 0; i < log.Count(); ++i)
        reports.push_back(log.Report(i));
    }
    return reports;
  }

  void ExpectOneReport(const std::string& className, const std::string& message, const std::string& function) {
    const std::vector<std::string> reports = LoggedReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& report = reports[0];
    EXPECT_NE(report.find(className), std::string::npos) << report;
    EXPECT_NE(report.find(message), std::string::npos) << report;
    EXPECT_NE(report.find(function), std::string::npos) << report;
  }

  std::string fFolder;

private:
  void RunInChild(int out, bool handled, const std::function<void(int out)>& fail) {
    setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
    setenv("TMPDIR", fFolder.c_str(), 1);
    StartCrashLogLibrary();
    InstallCrashReportSteps();
    CurrentCrashLogOptions().SetOutputPath(fFolder + "/");
    platform::SetMessageResponder(std::make_unique<TPipeResponder>(out));
    ExceptionNotify = [out, handled](const TCrashExceptionRecord& record, bool& Handled) {
      const auto* thrown = static_cast<const std::exception*>(record.ExceptionObject);
      const std::string line = SafeClassName(record.ExceptionObject) + "|" + thrown->what() + "|" +
                               std::to_string(record.LogText.find(thrown->what()) != std::string::npos) + "\n";
      (void)!write(out, line.data(), line.size());
      Handled = handled;
    };
    ExceptionActionNotify = [out](const TCrashExceptionRecord&, TCrashLogAction action, bool&) {
      const std::string line = "action|" + std::to_string(int(action)) + "\n";
      (void)!write(out, line.data(), line.size());
    };
    fail(out);
  }
};

// The test framework catches what a test throws; a noexcept frame between
// it and the throw makes the throw an uncaught one.
[[gnu::noinline]] void ThrowNobodyCatchesInWireTest() {
  throw EWireTestError("nobody catches this");
}
void FailUncaught() noexcept { ThrowNobodyCatchesInWireTest(); }

// Built without the undefined-behaviour checks, which would stop the read
// before the processor faults.
[[gnu::noinline, gnu::no_sanitize_undefined]] int ReadThroughNullInWireTest(volatile int* pointer) {
  return *pointer;
}

[[gnu::noinline]] bool HandCaughtExceptionInWireTest() {
  try {
    throw EWireTestError("caught by the program");
  } catch (const std::exception& caught) {
    return ExceptionManager(&caught, 0, TRaiserType::rtLocal, 0);
  }
}

constexpr const char* kErrorClass = "qm::crashreport::(anonymous namespace)::EWireTestError";

// What the child is told of a report that runs its whole road: the notify
// event, the dialog's actions around its message box (no display), and the
// saving actions.
std::string ToldOfAWholeReport(const std::string& message) {
  return std::string(kErrorClass) + "|" + message + "|1\naction|0\nbox|" + message + ".\naction|1\naction|2\naction|3\n";
}

TEST_F(CrashReportRoad, AnUncaughtExceptionIsLoggedAndEndsTheProgram) {
  const TChildEnd end = RunChild(true, [](int) { FailUncaught(); });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 1);
  EXPECT_EQ(end.told, ToldOfAWholeReport("nobody catches this"));
  ExpectOneReport("EWireTestError", "nobody catches this", "ThrowNobodyCatchesInWireTest");
}

TEST_F(CrashReportRoad, AnAccessThroughNullIsLoggedAndEndsWithItsSignal) {
  const TChildEnd end = RunChild(true, [](int) { ReadThroughNullInWireTest(nullptr); });
  ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status;
  EXPECT_EQ(WTERMSIG(end.status), SIGSEGV);
  EXPECT_EQ(end.told.rfind("qm::crashreport::EAccessViolation|Access violation at address", 0), 0u) << end.told;
  ExpectOneReport("EAccessViolation", "Access violation at address", "ReadThroughNullInWireTest");
}

TEST_F(CrashReportRoad, ACaughtExceptionHandedToTheManagerIsLogged) {
  const TChildEnd end = RunChild(true, [](int out) {
    const std::string answer = HandCaughtExceptionInWireTest() ? "program\n" : "library\n";
    (void)!write(out, answer.data(), answer.size());
    _exit(7);
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 7);
  EXPECT_EQ(end.told, ToldOfAWholeReport("caught by the program") + "library\n");
  ExpectOneReport("EWireTestError", "caught by the program", "HandCaughtExceptionInWireTest");
}

TEST_F(CrashReportRoad, CustomDataTheProgramGivesIsLoggedWithTheReport) {
  RunChild(true, [](int) {
    CustomDataRequest = [](const TCrashExceptionRecord&, TCrashStringList& list) {
      list.push_back("Open texts=3");
    };
    HandCaughtExceptionInWireTest();
    _exit(0);
  });
  const std::vector<std::string> reports = LoggedReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Custom Information"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Open texts"), std::string::npos) << reports[0];
}

void CountDuplicates() {
  TLogOptions options = CurrentCrashLogOptions().LogOptions();
  options.Include(TLogOption::loNoDuplicateErrors);
  CurrentCrashLogOptions().SetLogOptions(options);
}

TEST_F(CrashReportRoad, TheSameExceptionAtTheSamePlaceIsCountedInItsLoggedReport) {
  RunChild(true, [](int) {
    CountDuplicates();
    for (int i = 0; i < 2; ++i)
      HandCaughtExceptionInWireTest();
    _exit(0);
  });
  const std::vector<std::string> reports = LoggedReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("2.8 Count         : 2"), std::string::npos) << reports[0];
}

// What the program's handler does: the user's folder, known only later,
// becomes the report's output folder.
TEST_F(CrashReportRoad, TheFolderTheHandlerGivesTheReportIsWhereItIsLogged) {
  const std::string userFolder = fFolder + "/user";
  std::filesystem::create_directory(userFolder);
  RunChild(true, [userFolder](int) {
    ExceptionNotify = [userFolder](const TCrashExceptionRecord& record, bool& Handled) {
      record.CurrentModuleOptions->SetOutputPath(userFolder + "/");
      Handled = true;
    };
    HandCaughtExceptionInWireTest();
    _exit(0);
  });
  EXPECT_TRUE(LoggedReports().empty());
  fFolder = userFolder;
  EXPECT_EQ(LoggedReports().size(), 1u);
  fFolder = std::filesystem::path(userFolder).parent_path();
}

TEST_F(CrashReportRoad, AHandlerThatAsksForNoDuplicatesIsHeardAtOnce) {
  RunChild(true, [](int) {
    // The same place twice: the second report is the first one's duplicate.
    for (int i = 0; i < 2; ++i) {
      if (i == 1)
        ExceptionNotify = [](const TCrashExceptionRecord& record, bool& Handled) {
          TLogOptions options = record.CurrentModuleOptions->LogOptions();
          options.Include(TLogOption::loNoDuplicateErrors);
          record.CurrentModuleOptions->SetLogOptions(options);
          Handled = true;
        };
      HandCaughtExceptionInWireTest();
    }
    _exit(0);
  });
  EXPECT_EQ(LoggedReports().size(), 1u);
}

TEST_F(CrashReportRoad, AHandlerThatLeavesTheExceptionToTheProgramStopsTheReport) {
  const TChildEnd end = RunChild(false, [](int out) {
    const std::string answer = HandCaughtExceptionInWireTest() ? "program\n" : "library\n";
    (void)!write(out, answer.data(), answer.size());
    _exit(7);
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 7);
  EXPECT_EQ(end.told, std::string(kErrorClass) + "|caught by the program|1\nprogram\n");
  EXPECT_TRUE(LoggedReports().empty());
}

}  // namespace
}  // namespace qm::crashreport
