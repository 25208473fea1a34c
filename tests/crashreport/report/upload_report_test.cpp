// The web channel's upload steps: error texts, the last error, a step with
// nothing to send, and the send-progress dialog during web conversations.
#include "crashreport/report/upload_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "crashreport/report/upload_send_state.h"
#include "http_test_server.h"

namespace qm::crashreport {
namespace {

using testing::HTTPReplyText;
using testing::THTTPFake;

// The reason goes in brackets and is left out with them when empty. For code -1 the text about the
// library takes its place, whatever reason was passed.
TEST(WebSendErrorTest, ErrorTextsNameProtocolCodeAndReason) {
  EXPECT_EQ(WebSendErrorText("HTTP", 404, "Not Found"), "HTTP error code: 404 (Not Found)");
  EXPECT_EQ(WebSendErrorText("FTP", 12029, ""), "FTP error code: 12029");
  EXPECT_EQ(WebSendErrorText("HTTPS", -1, "ignored"),
            "HTTPS error code: -1 - Cannot find the \"libssl.so.3\" library.");
  // The last error outlives a single call, so it is cleared first; otherwise an error left by
  // earlier code could fail the check for eeNone.
  ClearLastLibraryError();
  // Code 0 means success: the call returns true and records nothing, even though an error code and
  // a reason were passed in.
  EXPECT_TRUE(ReportWebSendError(TCrashLogErrorCode::eeWebHTTPError, "HTTP", 0, "ignored"));
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeNone);
  // A failure returns false and stores both the given error code and the text that
  // WebSendErrorText would build.
  EXPECT_FALSE(ReportWebSendError(TCrashLogErrorCode::eeWebHTTPSError, "HTTPS", 500, "Server Error"));
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeWebHTTPSError);
  EXPECT_EQ(LastLibraryErrorMessage(), "HTTPS error code: 500 (Server Error)");
}

TEST(WebSendStepTest, AStepWithoutAnyReportFileFailsWithoutARequest) {
  for (TWebSendMode mode : {TWebSendMode::wsmHTTP, TWebSendMode::wsmFTP}) {
    ClearLastLibraryError();
    TWebSendStep step;
    step.Mode = mode;
    step.Host = "127.0.0.1";
    step.Port = 1;  // nothing may be asked of it
    // The only attachment does not exist, so after missing files are skipped nothing is left to
    // send.
    step.Attachments = {"/nonexistent/report.zip"};
    bool closed = false;
    // The step has to close the progress dialog on this early failure too, or it would stay open
    // with no transfer behind it.
    step.CloseProgressDialog = [&] { closed = true; };
    EXPECT_FALSE(mode == TWebSendMode::wsmHTTP ? SendReportByHTTP(step) : SendReportByFTP(step));
    EXPECT_TRUE(closed);
    // Looks for a part of the message only, so the wording around it may change.
    EXPECT_NE(LastLibraryErrorMessage().find("no report file"), std::string::npos);
  }
}

TEST(WebSendStepTest, HttpStepPostsUnderUploadNamesWithTheHandlersFields) {
  std::string pattern = (std::filesystem::temp_directory_path() / "crnet_step_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string file = pattern + "/BugReport.zip";
  std::ofstream(file, std::ios::binary) << "zip";
  // The 404 lets one run check both sides: the server still receives the complete body, and the
  // step still has an error to report.
  THTTPFake server({HTTPReplyText("404 Not Found", "")});
  TWebSendStep step;
  step.Mode = TWebSendMode::wsmHTTP;
  step.Host = "127.0.0.1";
  step.Port = server.Port();
  step.Path = "upload.php";
  step.Attachments = {file};
  // Changes only the name shown to the server; the file is still read from its path in
  // Attachments.
  step.UploadFileName = [](const std::string&) { return std::string("host_BugReport.zip"); };
  // The handler appends to the list it is given; "user=me" then appears in the body as the field
  // user with the value me.
  step.CustomWebFieldsRequest = [](std::vector<std::string>& fields) { fields.push_back("user=me"); };
  ClearLastLibraryError();
  EXPECT_FALSE(SendReportByHTTP(step));
  const auto& body = server.Requests()[0].Body;
  EXPECT_NE(body.find("name=\"user\";\r\n\r\nme\r\n"), std::string::npos);
  EXPECT_NE(body.find("name=\"el_upload_file_0\"; filename=\"host_BugReport.zip\";"), std::string::npos);
  // The step keeps the bare reason, while the last library error holds the full text with protocol
  // and code.
  EXPECT_EQ(step.ErrorText, "Not Found");
  EXPECT_EQ(LastLibraryErrorMessage(), "HTTP error code: 404 (Not Found)");
  std::remove(file.c_str());
  ::rmdir(pattern.c_str());
}

// One conversation runs up to ssDisconnected; the next ssConnecting puts the bar back to 5.
// ssSending spans 35 to 100, so 50 percent falls at 67.5 and shows as 68. A later 20 percent
// leaves the bar at 68, and 300 percent is held at 100. In the second conversation ssSelectProject
// comes straight after connecting and lands on 10, where ssConnected stood in the first.
TEST(SendStateProgressTest, BarMovesForwardThroughAConversation) {
  TSendStateProgress progress;
  struct Case {
    TSendState state;
    int percent;
    TMessageType text;
    int position;
  } cases[] = {
      {TSendState::ssConnecting, 0, TMessageType::mtSendDialog_Connecting, 5},
      {TSendState::ssConnected, 0, TMessageType::mtSendDialog_Connected, 10},
      {TSendState::ssLogin, 0, TMessageType::mtSendDialog_Login, 15},
      {TSendState::ssSearching, 0, TMessageType::mtSendDialog_Searching, 20},
      {TSendState::ssSending, 0, TMessageType::mtSendDialog_Sending, 35},
      {TSendState::ssSending, 50, TMessageType::mtSendDialog_Sending, 68},
      {TSendState::ssSending, 20, TMessageType::mtSendDialog_Sending, 68},
      {TSendState::ssSending, 100, TMessageType::mtSendDialog_Sending, 100},
      {TSendState::ssSending, 300, TMessageType::mtSendDialog_Sending, 100},
      {TSendState::ssSent, 0, TMessageType::mtSendDialog_Sent, 100},
      {TSendState::ssDisconnected, 0, TMessageType::mtSendDialog_Disconnected, 100},
      {TSendState::ssConnecting, 0, TMessageType::mtSendDialog_Connecting, 5},
      {TSendState::ssSelectProject, 0, TMessageType::mtSendDialog_SelectProject, 10},
      {TSendState::ssModifying, 0, TMessageType::mtSendDialog_Modifying, 15},
  };
  // All rows go through the same progress object, so their order matters: a position depends on
  // the rows before it, and moving a row can change what later ones should give.
  for (const Case& c : cases) {
    TSendStateProgress::TStep step = progress.Apply(c.state, c.percent);
    EXPECT_EQ(step.Text, c.text) << static_cast<int>(c.state);
    EXPECT_EQ(step.Position, c.position) << static_cast<int>(c.state) << " " << c.percent;
  }
}

TEST(SendStateProgressTest, ConnectionShowsItsStepsWhenADialogListens) {
  THTTPConnection connection("http://h/bt", "");
  // Set while no handler is attached, which must do no harm. This step is not reported later, so
  // the list below starts with 10 and not with 5.
  connection.SetSendState(TSendState::ssConnecting, 0);
  std::vector<int> positions;
  connection.OnProgress = [&](TMessageType, int position) { positions.push_back(position); };
  connection.SetSendState(TSendState::ssConnected, 0);
  connection.SetSendState(TSendState::ssSent, 0);
  EXPECT_EQ(positions, (std::vector<int>{10, 100}));
}

}  // namespace
}  // namespace qm::crashreport
