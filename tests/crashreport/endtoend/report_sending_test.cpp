// A report of the running library, started as the program starts it (its
// report steps and its dialogs asked through the message responder, which
// without a screen gives the default answer), is sent as the options say:
// by e-mail to an SMTP receiver, by HTTP to an upload receiver, and to a
// bug-tracker receiver, each on 127.0.0.1. A failure of the library itself
// is offered to its support address.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_internalerror.h"
#include "crashreport/capture/startup_library.h"
#include "crashreport/report/dialog_responder_view.h"
#include "crashreport/report/wire_report_steps.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "tests/crashreport/report/http_test_server.h"

namespace qm::crashreport {
namespace {

using testing::HTTPReplyText;
using testing::THTTPFake;
using testing::TLoopbackTCPServer;
using testing::TServerConnection;

// An SMTP receiver of one message: every command is accepted; the
// transcript keeps the commands and the message.
class TSMTPReceiver {
 public:
  TSMTPReceiver()
      : fServer([this](TServerConnection& c, int) {
          c.Write("220 mail.test ready\r\n");
          for (;;) {
            const std::string line = c.ReadUntil("\r\n");
            if (line.empty()) return;
            Keep(line);
            if (line.starts_with("DATA")) {
              c.Write("354 go on\r\n");
              Keep(c.ReadUntil("\r\n.\r\n"));
              c.Write("250 queued\r\n");
            } else if (line.starts_with("QUIT")) {
              c.Write("221 bye\r\n");
              return;
            } else {
              c.Write("250 ok\r\n");
            }
          }
        }) {}
  uint16_t Port() const { return fServer.Port(); }
  std::string Transcript() {
    fServer.Join();
    std::lock_guard lock(fLock);
    return fTranscript;
  }

 private:
  void Keep(const std::string& text) {
    std::lock_guard lock(fLock);
    fTranscript += text;
  }
  std::mutex fLock;
  std::string fTranscript;
  TLoopbackTCPServer fServer;
};

// The name the person running the tests goes by: the full name of the
// account, else its log-on name.
std::string PersonsName() {
  const passwd* account = getpwuid(geteuid());
  if (account == nullptr) return {};
  const std::string full = account->pw_gecos != nullptr ? account->pw_gecos : "";
  const std::string name = full.substr(0, full.find(','));
  return name.empty() ? account->pw_name : name;
}

// The person at the screen: writes each question's caption and text to a
// file and says Yes to every Yes/No question.
class TAnsweringYes final : public platform::TMessageResponder {
 public:
  explicit TAnsweringYes(std::string file) : fFile(std::move(file)) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    std::ofstream(fFile, std::ios::app) << platform::Utf16ToUtf8(request.caption) << "|"
                                        << platform::Utf16ToUtf8(request.text) << "\n";
    return request.buttons == platform::TMessageButtons::YesNo ? platform::mrYes : request.default_answer;
  }

 private:
  std::string fFile;
};

class ReportSending : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crash-send-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

  // Waits until every other thread of this process sleeps (the receivers
  // park in accept()): a thread forked in the middle of an allocation would
  // leave the child an allocator lock that nobody can release.
  static void WaitForOtherThreadsToSleep() {
    const std::string self = std::to_string(gettid());
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < ceiling) {
      bool all_asleep = true;
      for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The state follows the command name in brackets.
        const auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'S') all_asleep = false;
      }
      if (all_asleep) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // In a child that starts the library as the program does, sets the
  // options and lets an exception escape; the child's exit status.
  int FailInChild(const std::function<void(TCrashModuleOptions& options)>& configure) {
    WaitForOtherThreadsToSleep();
    const pid_t child = fork();
    if (child == 0) {
      setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
      // The child ends without its exit steps: its temporary files go
      // where the test clears up.
      setenv("TMPDIR", fFolder.c_str(), 1);
      StartCrashLogLibrary();
      InstallCrashReportSteps();
      InstallExceptionDialogView(std::make_shared<TResponderExceptionDialogView>());
      TCrashModuleOptions& options = CurrentCrashLogOptions();
      options.SetOutputPath(fFolder + "/");
      options.SetCommonSendOptions({});
      configure(options);
      FailUncaught();
      _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  [[noreturn]] static void ThrowForTheSendingTest() { throw std::runtime_error("sent on purpose"); }
  static void FailUncaught() noexcept { ThrowForTheSendingTest(); }

  std::string fFolder;
};

TEST_F(ReportSending, ByEMailToTheSMTPServerOfTheOptions) {
  TSMTPReceiver receiver;
  const uint16_t port = receiver.Port();
  EXPECT_EQ(FailInChild([port](TCrashModuleOptions& options) {
              options.SetEMailSendMode(TEmailSendMode::esmSMTPClient);
              options.SetSMTPHost("127.0.0.1");
              options.SetSMTPPort(port);
              options.SetSMTPFrom("program@example.org");
              options.SetEMailAddresses("developer@example.org");
            }),
            1);
  const std::string transcript = receiver.Transcript();
  EXPECT_NE(transcript.find("RCPT TO:<developer@example.org>"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("BugReport.zip"), std::string::npos) << transcript;
  // Sent in the person's name, not the program's.
  EXPECT_NE(transcript.find("From: \"" + PersonsName() + "\" <program@example.org>"), std::string::npos)
      << transcript;
}

TEST_F(ReportSending, ByHTTPToTheUploadAddressOfTheOptions) {
  THTTPFake receiver({HTTPReplyText("200 OK", "ok")});
  const uint16_t port = receiver.Port();
  EXPECT_EQ(FailInChild([port](TCrashModuleOptions& options) {
              options.SetWebSendMode(TWebSendMode::wsmHTTP);
              options.SetWebURL("http://127.0.0.1/upload.php");
              options.SetWebPort(port);
            }),
            1);
  const auto& requests = receiver.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].RequestLine().rfind("POST /upload.php", 0), 0u) << requests[0].RequestLine();
  EXPECT_NE(requests[0].Body.find("BugReport.zip"), std::string::npos);
}

TEST_F(ReportSending, ToTheBugTrackerOfTheOptions) {
  THTTPFake receiver({
      HTTPReplyText("200 OK", R"~(<a href="index.cgi?logout=1">Log out</a>)~"),
      HTTPReplyText("200 OK", R"~(<a href="query.cgi?format=advanced">Edit search</a>)~"),
      HTTPReplyText("200 OK", R"~(<form action="post_bug.cgi"><input type="hidden" name="product" value="Keywords">)~"),
      HTTPReplyText("200 OK", R"~(<a href="show_bug.cgi?id=12">12</a><input type="hidden" name="id" value="12">)~"),
      HTTPReplyText("200 OK", R"~(<a href="attachment.cgi?id=5">attachment.cgi</a>)~"),
  });
  const uint16_t port = receiver.Port();
  EXPECT_EQ(FailInChild([port](TCrashModuleOptions& options) {
              options.SetWebSendMode(TWebSendMode::wsmBugTracker1);
              options.SetWebURL("http://127.0.0.1/bt");
              options.SetWebPort(port);
              options.SetTrakerUserID("reporter");
              options.SetTrakerProject("Keywords");
            }),
            1);
  const auto& requests = receiver.Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_NE(requests[3].Body.find("std%3A%3Aruntime%5Ferror"), std::string::npos) << requests[3].Body;
  EXPECT_NE(requests[4].Body.find("BugReport.zip"), std::string::npos);
}

// A step of the report that fails under a debugger: the internal-error
// report names the exception being handled (its address, the bytes there
// and its class), the person is asked whether to send it, and on Yes the
// person's e-mail program gets it for the support address.
TEST_F(ReportSending, AnInternalErrorIsOfferedToSupportThroughTheEMailProgram) {
  const std::string bin = fFolder + "/bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream opener(bin + "/xdg-email");
    opener << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << fFolder << "/mailed.txt'\n";
  }
  std::filesystem::permissions(bin + "/xdg-email", std::filesystem::perms::owner_all);
  const std::string report = fFolder + "/internal-error.log";
  const std::string asked = fFolder + "/asked.txt";
  FailInChild([&](TCrashModuleOptions&) {
    setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
    platform::SetMessageResponder(std::make_unique<TAnsweringYes>(asked));
    TSafetyHooks& hooks = SafetyHooks();
    hooks.DebuggerAttached = [] { return true; };
    hooks.InternalErrorReportPath = [report] { return report; };
    ChangeCentralReportSteps([](TCentralReportSteps& steps) {
      steps.SaveReportToLogFile = [] { throw std::runtime_error("the log step failed"); };
    });
  });
  std::ifstream reportFile(report, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(reportFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Message   : the log step failed"), std::string::npos) << text;
  EXPECT_NE(text.find("LastExcept: std::runtime_error"), std::string::npos) << text;
  EXPECT_EQ(text.find("Address   : $00000000"), std::string::npos) << text;
  EXPECT_EQ(text.find("Dump      : \r\n"), std::string::npos) << text;

  std::ifstream askedFile(asked);
  const std::string questions((std::istreambuf_iterator<char>(askedFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(questions.find("Probably internal bug|Error: 'the log step failed'"), std::string::npos) << questions;
  std::ifstream mailedFile(fFolder + "/mailed.txt");
  const std::string mailed((std::istreambuf_iterator<char>(mailedFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(mailed.find(report), std::string::npos) << mailed;
  EXPECT_NE(mailed.find(kLibrarySupportAddress), std::string::npos) << mailed;
  EXPECT_NE(mailed.find("critical bug."), std::string::npos) << mailed;
}

}  // namespace
}  // namespace qm::crashreport
