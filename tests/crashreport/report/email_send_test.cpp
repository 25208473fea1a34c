// The e-mail step: its events and retries, the e-mail program with the
// mailto fall-back (through a fake spawner), and the temporary report copy.
#include "crashreport/report/email_send.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/email_client.h"

namespace qm::crashreport {
namespace {

// Records every program it is asked to run and answers from a script.
class TFakeSpawner : public TProcessSpawner {
 public:
  struct TAnswer {
    bool started;
    int exit_code;
  };
  explicit TFakeSpawner(std::vector<TAnswer> answers) : answers_(std::move(answers)) {}
  bool RunAndWait(const std::vector<std::string>& Arguments, int& ExitCode) override {
    runs.push_back(Arguments);
    TAnswer answer = runs.size() <= answers_.size() ? answers_[runs.size() - 1] : TAnswer{true, 0};
    ExitCode = answer.exit_code;
    return answer.started;
  }
  std::vector<std::vector<std::string>> runs;

 private:
  std::vector<TAnswer> answers_;
};

class EmailStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.SetEMailSendMode(TEmailSendMode::esmEmailClient);
    options_.SetEMailAddresses("dev@example.org");
    options_.SetEMailSubject("Crash in %QM_TEST_UNSET_NAME%Keywords");
    options_.SetEMailMessage("What happened");
    options_.SetAppendLogs(true);
    step_.Options = &options_;
    step_.LogTextToSend = "the log";
    step_.CurrentReportText = "the report";
    ClearLastLibraryError();
  }
  TCrashModuleOptions options_{"test"};
  TEmailSendStep step_;
};

TEST_F(EmailStepTest, MailProgramGetsArgumentsNotAShellLine) {
  TFakeSpawner spawner({{true, 0}});
  step_.Spawner = &spawner;
  step_.Attachments = {"/nonexistent/file.zip"};
  EXPECT_TRUE(SendReportByEmail(step_));
  ASSERT_EQ(spawner.runs.size(), 1u);
  EXPECT_EQ(spawner.runs[0], (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Crash in Keywords",
                                                        "--body", "What happened\r\n\r\n\r\nthe log",
                                                        "dev@example.org"}));
}

TEST_F(EmailStepTest, MailtoIsTheFallBackWhenTheMailProgramFails) {
  TFakeSpawner spawner({{true, 3}, {true, 0}});
  step_.Spawner = &spawner;
  EXPECT_TRUE(SendReportByEmail(step_));
  ASSERT_EQ(spawner.runs.size(), 2u);
  EXPECT_EQ(spawner.runs[1], (std::vector<std::string>{
                                 "xdg-open", "mailto:dev@example.org?Subject=Crash%20in%20Keywords&Body=What%20happened"
                                             "%0D%0A%0D%0A%0D%0Athe%20report"}));
}

TEST_F(EmailStepTest, FailuresAskTheErrorEventAndRetryWhileItSaysSo) {
  TFakeSpawner spawner({{false, -1}, {false, -1}, {false, -1}, {false, -1}});
  step_.Spawner = &spawner;
  int errors = 0;
  step_.NotifyEmailError = [&](bool& retry) { retry = ++errors < 2; };
  bool sent_told = false;
  step_.NotifyEmailSent = [&](bool& execute) {
    sent_told = true;
    EXPECT_FALSE(execute);
  };
  EXPECT_FALSE(SendReportByEmail(step_));
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(spawner.runs.size(), 4u);
  EXPECT_TRUE(sent_told);
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeEmailShellError);
}

TEST_F(EmailStepTest, NoSendModeStartsNothing) {
  TFakeSpawner spawner({});
  step_.Spawner = &spawner;
  options_.SetEMailSendMode(TEmailSendMode::esmNoSend);
  EXPECT_FALSE(SendReportByEmail(step_));
  EXPECT_TRUE(spawner.runs.empty());
}

TEST_F(EmailStepTest, AHandlerCanStopTheStepBeforeItStarts) {
  TFakeSpawner spawner({});
  step_.Spawner = &spawner;
  step_.NotifySendingEmail = [](bool& execute) { execute = false; };
  bool sent_told = false;
  step_.NotifyEmailSent = [&](bool&) { sent_told = true; };
  EXPECT_FALSE(SendReportByEmail(step_));
  EXPECT_TRUE(spawner.runs.empty());
  EXPECT_FALSE(sent_told);
}

TEST(EmailClientTest, RecipientsThatReadAsOptionsAreLeftOut) {
  EXPECT_EQ(MailClientArguments({"-x@evil", "ok@example.org"}, "s", "b", {}, {}),
            (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "s", "--body", "b", "ok@example.org"}));
}

TEST(EmailStepFilesTest, ReportCopyEndsWithOneSeparator) {
  std::string pattern = (std::filesystem::temp_directory_path() / "crnet_copy_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string path = pattern + "/report.txt";
  for (const char* text : {"report", "report\r\n\r\n\r\n"}) {
    SaveLogTextCopy(path, text);
    std::stringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(content.str(), "report\r\n\r\n\r\n");
  }
  SaveLogTextCopy("", "ignored");
  std::remove(path.c_str());
  ::rmdir(pattern.c_str());
  EXPECT_TRUE(EndsWithReportSeparator("x\r\n\r\n\r\n"));
  EXPECT_FALSE(EndsWithReportSeparator("x\r\n\r\n"));
  EXPECT_EQ(AppendedLogText(true, "log"), "\r\n\r\n\r\nlog");
  EXPECT_EQ(AppendedLogText(false, "log"), "");
  EXPECT_TRUE(IsSMTPSendMode(TEmailSendMode::esmSMTPServer));
  EXPECT_FALSE(IsSMTPSendMode(TEmailSendMode::esmEmailClient));
}

}  // namespace
}  // namespace qm::crashreport
