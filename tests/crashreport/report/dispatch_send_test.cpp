// The sending step over fake channels: which channels run in which order,
// which events are asked, the retries, the vetoes, the attachment archive
// the channels receive, and what a failure leaves behind (clipboard copy,
// message, kept archive) while every temporary file goes.
#include "crashreport/report/dispatch_send.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "platform/zip/zip_reader.h"
#include "tests/crashreport/report/logfile_test_support.h"

namespace qm::crashreport {
namespace {

using logtesting::ReadBytes;
using logtesting::WriteBytes;
namespace fs = std::filesystem;

std::vector<std::string> ArchiveMembers(const std::string& archive) {
  platform::TZipReader reader;
  std::vector<std::string> names;
  if (!reader.Open(archive)) return names;
  for (const auto& member : reader.Members()) names.push_back(member.name);
  return names;
}

class DispatchSend : public logtesting::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    fs::create_directory(PathOf("tmp"));
    fs::create_directory(PathOf("out"));
    fOptions.SetCommonSendOptions(TCommonSendOptions{TCommonSendOption::sndShowSuccessFailureMsg});
    fOptions.SetBehaviourOptions(TBehaviourOptions{TBehaviourOption::boCopyLogInCaseOfError,
                                                   TBehaviourOption::boSaveCompressedCopyInCaseOfError});
    fJob.Options = &fOptions;
    fJob.ReportText = "the report";
    fJob.LogTextToSend = "the report to send";
    fJob.Sources.TempReportFileName = PathOf("tmp/keywords.clf");
    fJob.TempArchiveFileName = PathOf("tmp/BugReport.zip");
    fJob.KeptArchiveFileName = PathOf("out/BugReport.zip");

    fServices.NotifyAction = [this](TCrashLogAction action, bool& execute) {
      Log("action " + std::to_string(int(action)));
      if (action == TCrashLogAction::atSendingWebMessage) execute = !fVetoWeb;
    };
    fServices.NotifyError = [this](TCrashLogAction action, bool& retry) {
      Log("error " + std::to_string(int(action)));
      retry = fRetries-- > 0;
    };
    fServices.AttachedFilesRequest = [this](std::vector<std::string>& files) {
      Log("attached files");
      files.push_back(PathOf("extra.txt"));
      files.push_back(PathOf("missing.txt"));
    };
    fServices.SendByEmail = [this](const TSendingJob&, const std::vector<std::string>& attachments) {
      Log("e-mail");
      fSeenAttachments = attachments;
      if (!fEmailSucceeds) SetLastLibraryError(TCrashLogErrorCode::eeEmailSMTPError, "SMTP: refused");
      return fEmailSucceeds;
    };
    fServices.AttemptWebSend = [this](const TSendingJob&, const TWebTarget& target,
                                      const std::vector<std::string>& attachments, std::vector<std::string>&,
                                      bool&) {
      Log("web");
      fSeenTarget = target;
      fSeenAttachments = attachments;
      if (!attachments.empty()) fSeenMembers = ArchiveMembers(attachments[0]);
      return fWebSucceeds;
    };
    fServices.StartSendProgressDialog = [this](bool modal) { Log(modal ? "progress modal" : "progress"); };
    fServices.CopyTextToClipboard = [this](const std::string& text) { Log("clipboard " + text); };
    fServices.ShowResultMessage = [this](const std::string& text, const std::string&, bool success) {
      Log(std::string("message ") + (success ? "success " : "failure ") + text);
    };
    WriteBytes(PathOf("extra.txt"), "added by a handler");
  }

  void Log(const std::string& line) { fCalls.push_back(line); }
  size_t Count(const std::string& line) const { return size_t(std::count(fCalls.begin(), fCalls.end(), line)); }
  bool Logged(const std::string& prefix) const {
    return std::any_of(fCalls.begin(), fCalls.end(), [&](const std::string& call) { return call.starts_with(prefix); });
  }
  bool Send() { return SendReportByConfiguredModes(fJob, fServices); }

  TCrashModuleOptions fOptions{""};
  TSendingJob fJob;
  TSendingServices fServices;
  std::vector<std::string> fCalls;
  std::vector<std::string> fSeenAttachments;
  std::vector<std::string> fSeenMembers;
  TWebTarget fSeenTarget;
  bool fEmailSucceeds = true;
  bool fWebSucceeds = true;
  bool fVetoWeb = false;
  int fRetries = 0;
};

struct TModesCase {
  const char* name;
  TEmailSendMode email;
  TWebSendMode web;
  bool emailSucceeds;
  bool webSucceeds;
  bool appendLogs;
  bool result;
  size_t attachedFilesRequests;
};

void PrintTo(const TModesCase& c, std::ostream* os) { *os << c.name; }

class DispatchSendModes : public DispatchSend, public ::testing::WithParamInterface<TModesCase> {};

TEST_P(DispatchSendModes, RunsTheChannelsInOrderAndKeepsWhatFailed) {
  const TModesCase& c = GetParam();
  fOptions.SetEMailSendMode(c.email);
  fOptions.SetWebSendMode(c.web);
  fOptions.SetAppendLogs(c.appendLogs);
  fEmailSucceeds = c.emailSucceeds;
  fWebSucceeds = c.webSucceeds;

  EXPECT_EQ(Send(), c.result);

  const bool email = c.email != TEmailSendMode::esmNoSend;
  const bool web = c.web != TWebSendMode::wsmNoSend;
  EXPECT_EQ(Count("e-mail"), email ? 1u : 0u);
  EXPECT_EQ(Count("web"), web ? 1u : 0u);
  if (email && web) {
    const auto mail = std::find(fCalls.begin(), fCalls.end(), "e-mail");
    const auto upload = std::find(fCalls.begin(), fCalls.end(), "web");
    EXPECT_LT(mail, upload) << "the e-mail channel runs first";
  }
  EXPECT_EQ(Count("attached files"), c.attachedFilesRequests);
  EXPECT_EQ(Count("clipboard the report"), c.result ? 0u : 1u);
  EXPECT_EQ(Logged("message failure"), !c.result);
  EXPECT_EQ(Logged("message success"), c.result && (email || web));
  EXPECT_EQ(fs::exists(PathOf("out/BugReport.zip")), !c.result);
  EXPECT_FALSE(fs::exists(fJob.TempArchiveFileName));
  EXPECT_FALSE(fs::exists(fJob.Sources.TempReportFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DispatchSendModes,
    ::testing::Values(
        TModesCase{"NothingConfiguredSendsAndTellsNothing", TEmailSendMode::esmNoSend, TWebSendMode::wsmNoSend, true,
                   true, false, true, 0},
        TModesCase{"EmailOnly", TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend, true, true, false, true, 1},
        TModesCase{"WebOnlyFails", TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP, true, false, false, false, 1},
        TModesCase{"EmailFailsWebSucceeds", TEmailSendMode::esmSMTPServer, TWebSendMode::wsmFTP, false, true, false,
                   false, 1},
        TModesCase{"BothReuseTheEmailArchive", TEmailSendMode::esmSMTPClient, TWebSendMode::wsmHTTPS, true, true,
                   false, true, 1},
        TModesCase{"AppendedLogsRebuildTheWebArchive", TEmailSendMode::esmSMTPClient, TWebSendMode::wsmHTTP, true,
                   true, true, true, 2}),
    [](const ::testing::TestParamInfo<TModesCase>& info) { return std::string(info.param.name); });

TEST_F(DispatchSend, TheChannelGetsOneArchiveOfTheFilesThatExist) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  ASSERT_TRUE(Send());
  EXPECT_EQ(fSeenAttachments, std::vector<std::string>{fJob.TempArchiveFileName});
  EXPECT_EQ(fSeenMembers, (std::vector<std::string>{"keywords.clf", "extra.txt"}));
}

TEST_F(DispatchSend, TheReportCopyHoldsTheTextToSend) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  fServices.AttemptWebSend = [this](const TSendingJob&, const TWebTarget&, const std::vector<std::string>&,
                                    std::vector<std::string>&, bool&) {
    EXPECT_EQ(ReadBytes(fJob.Sources.TempReportFileName), "the report to send\r\n\r\n\r\n");
    return true;
  };
  EXPECT_TRUE(Send());
}

TEST_F(DispatchSend, AVetoedWebStepFailsWithoutDialogOrUpload) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  fVetoWeb = true;
  EXPECT_FALSE(Send());
  EXPECT_EQ(Count("web"), 0u);
  EXPECT_FALSE(Logged("progress"));
  EXPECT_EQ(Count("action 7"), 0u);
  EXPECT_TRUE(Logged("message failure"));
}

TEST_F(DispatchSend, EachRetryAskedForIsAnotherAttemptAndTheSentEventComesOnce) {
  fOptions.SetWebSendMode(TWebSendMode::wsmFTP);
  fWebSucceeds = false;
  fRetries = 2;
  EXPECT_FALSE(Send());
  EXPECT_EQ(Count("web"), 3u);
  EXPECT_EQ(Count("error 7"), 3u);
  EXPECT_EQ(Count("action 7"), 1u);
  EXPECT_EQ(fCalls.back().rfind("message", 0), 0u);
  const auto sent = std::find(fCalls.begin(), fCalls.end(), "action 7");
  EXPECT_EQ(std::count(sent, fCalls.end(), "web"), 0) << "action 7 follows the last attempt";
}

TEST_F(DispatchSend, ARetryThatSucceedsMakesTheStepSucceed) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  int attempts = 0;
  fServices.AttemptWebSend = [&](const TSendingJob&, const TWebTarget&, const std::vector<std::string>&,
                                 std::vector<std::string>&, bool&) { return ++attempts == 2; };
  fRetries = 5;
  EXPECT_TRUE(Send());
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Count("error 7"), 1u);
}

TEST_F(DispatchSend, TheProgressDialogIsModalUnlessSendingInItsOwnThread) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  Send();
  EXPECT_EQ(Count("progress modal"), 1u);
  fCalls.clear();
  fOptions.SetCommonSendOptions(TCommonSendOptions{TCommonSendOption::sndSendInSeparatedThread});
  Send();
  EXPECT_EQ(Count("progress"), 1u);
}

TEST_F(DispatchSend, AChannelThatToldTheUserItselfSuppressesTheMessage) {
  fOptions.SetWebSendMode(TWebSendMode::wsmBugTracker3);
  fServices.AttemptWebSend = [](const TSendingJob&, const TWebTarget&, const std::vector<std::string>&,
                                std::vector<std::string>&, bool& suppress) {
    suppress = true;
    return false;
  };
  EXPECT_FALSE(Send());
  EXPECT_FALSE(Logged("message"));
}

TEST_F(DispatchSend, ASecondFailureDoesNotReplaceTheKeptArchive) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  fWebSucceeds = false;
  WriteBytes(PathOf("out/BugReport.zip"), "kept before");
  EXPECT_FALSE(Send());
  EXPECT_EQ(ReadBytes(PathOf("out/BugReport.zip")), "kept before");
  EXPECT_FALSE(fs::exists(fJob.TempArchiveFileName));
}

TEST_F(DispatchSend, AFailedSendPrunesOnlyKeptReportArchives) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  fWebSucceeds = false;
  fJob.KeptArchiveFileName = PathOf("out/BugReport__20261212120000.zip");
  for (int day = 10; day < 21; ++day)
    WriteBytes(PathOf("out/BugReport__202611" + std::to_string(day) + "000000.zip"), "old");
  WriteBytes(PathOf("out/batch.zip"), "program data");
  EXPECT_FALSE(Send());
  EXPECT_TRUE(fs::exists(fJob.KeptArchiveFileName));
  EXPECT_TRUE(fs::exists(PathOf("out/batch.zip")));
  EXPECT_FALSE(fs::exists(PathOf("out/BugReport__20261110000000.zip")));
  EXPECT_FALSE(fs::exists(PathOf("out/BugReport__20261111000000.zip")));
  EXPECT_TRUE(fs::exists(PathOf("out/BugReport__20261112000000.zip")));
}

TEST_F(DispatchSend, TemporaryFilesGoAlsoWhenAChannelThrows) {
  fOptions.SetWebSendMode(TWebSendMode::wsmHTTP);
  fJob.Sources.XMLLogCopyFileName = PathOf("tmp/keywords.xml");
  fJob.Sources.LastHTMLPageAttachmentName = PathOf("tmp/LastHTMLPage.html");
  fJob.LastHTMLPageText = "<html></html>";
  fServices.AttemptWebSend = [this](const TSendingJob&, const TWebTarget&, const std::vector<std::string>&,
                                    std::vector<std::string>&, bool&) -> bool {
    EXPECT_TRUE(fs::exists(fJob.Sources.LastHTMLPageAttachmentName));
    throw std::runtime_error("channel failed");
  };
  EXPECT_THROW(Send(), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(PathOf("tmp")));
}

TEST_F(DispatchSend, ACGIProgramKeepsItsLastPageFile) {
  fJob.Sources.LastHTMLPageAttachmentName = PathOf("tmp/LastHTMLPage.html");
  fJob.LastHTMLPageText = "<html></html>";
  fJob.IsCGIApplication = true;
  Send();
  EXPECT_TRUE(fs::exists(fJob.Sources.LastHTMLPageAttachmentName));
}

TEST_F(DispatchSend, TheStepStartsWithClearedStateAndNoLastError) {
  SetLastLibraryError(TCrashLogErrorCode::eeLogError, "Log: earlier");
  SendingState().CustomWebFields = {"left=over"};
  Send();
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeNone);
  EXPECT_TRUE(SendingState().CustomWebFields.empty());
}

TEST(DispatchWebTarget, PortUserAndPasswordComeFromTheOptions) {
  TCrashModuleOptions options("");
  options.SetWebSendMode(TWebSendMode::wsmFTP);
  options.SetWebURL("ftp://urluser:urlpass@example.org/upload");
  TWebTarget target = WebTargetFromOptions(options);
  EXPECT_EQ(target.Host, "example.org");
  EXPECT_EQ(target.Path, "upload");
  EXPECT_EQ(target.Port, 21);
  EXPECT_EQ(target.User, "");
  options.SetWebPort(2121);
  options.SetWebUserID("user");
  options.SetWebPassword("secret");
  target = WebTargetFromOptions(options);
  EXPECT_EQ(target.Port, 2121);
  EXPECT_EQ(target.User, "user");
  EXPECT_EQ(target.Password, "secret");

  options.SetWebSendMode(TWebSendMode::wsmBugTracker3);
  options.SetWebPort(0);
  options.SetWebURL("https://bugs.example.org/tracker");
  EXPECT_EQ(WebTargetFromOptions(options).Port, 443);
}

}  // namespace
}  // namespace qm::crashreport
