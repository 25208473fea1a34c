// The crash-report settings a person writes: each name reaches its option,
// and lines it cannot read are named and change nothing.
#include <gtest/gtest.h>

#include "app/crash_report_settings.h"
#include "crashreport/capture/options_ex.h"

namespace qm::app {
namespace {

using crashreport::TEmailSendMode;
using crashreport::TWebSendMode;

// Hands whole settings texts to ApplyCrashReportSettings and checks its three results: the options
// object it changes, the folder it fills in, and the messages it returns. One test applies
// readable settings, twice to the same options. The other gives eight unreadable lines and
// compares the outcome with values noted beforehand.
TEST(CrashReportSettings, EachNameReachesItsOption) {
  crashreport::TCrashModuleOptionsEx options("keywords");
  std::string folder;
  const auto messages = ApplyCrashReportSettings(
      "# reports\n"
      "keep = no\n"
      "folder = /tmp/my reports   # kept here\n"
      "send = email\n"
      "email.to = help@example.org\n"
      "email.server = 127.0.0.1\n"
      "email.port = 2525\n"
      "freeze.watch = yes\n"
      "freeze.seconds = 5\n",
      options, folder);
  // The comment line and the remark after the folder must pass without a message.
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(options.SaveLogFile());
  // The blank inside the folder name stays, while the blanks before "#" are cut with the remark.
  EXPECT_EQ(folder, "/tmp/my reports");
  EXPECT_EQ(options.EMailSendMode(), TEmailSendMode::esmSMTPClient);
  EXPECT_EQ(options.WebSendMode(), TWebSendMode::wsmNoSend);
  EXPECT_EQ(options.EMailAddresses(), "help@example.org");
  EXPECT_EQ(options.SMTPHost(), "127.0.0.1");
  EXPECT_EQ(options.SMTPPort(), 2525);
  EXPECT_TRUE(options.FreezeActivate());
  EXPECT_EQ(options.FreezeTimeout(), 5);

  // The same options are used again: "send" is a single choice, so naming a tracker must also
  // switch off the email chosen above.
  ApplyCrashReportSettings("send = tracker-2\nweb.url = http://127.0.0.1:8080/bugs\n", options, folder);
  EXPECT_EQ(options.EMailSendMode(), TEmailSendMode::esmNoSend);
  EXPECT_EQ(options.WebSendMode(), TWebSendMode::wsmBugTracker2);
  EXPECT_EQ(options.WebURL(), "http://127.0.0.1:8080/bugs");
}

TEST(CrashReportSettings, LinesItCannotReadAreNamedAndChangeNothing) {
  crashreport::TCrashModuleOptionsEx options("keywords");
  // Read from the object rather than spelled out, so the test holds whatever the defaults are.
  const int32_t timeout = options.FreezeTimeout();
  const bool keep = options.SaveLogFile();
  std::string folder = "before";
  const auto messages = ApplyCrashReportSettings(
      "freeze.seconds = soon\nkeep = perhaps\nfolder =\ncolour = blue\njust words\nsend = pigeon\n"
      "freeze.seconds = 0\nweb.port = 65536\n",
      options, folder);
  // Lines count from 1. The values 0 and 65536 each lie one step outside their range, and an empty
  // folder counts as unreadable, which is why "before" survives.
  const std::vector<std::string> expected = {
      "line 1: freeze.seconds takes a whole number 1 .. 86400, not \"soon\"",
      "line 2: keep takes yes or no, not \"perhaps\"",
      "line 3: folder takes a folder, not \"\"",
      "line 4: \"colour = blue\" is not a setting it knows",
      "line 5: \"just words\" is not a setting it knows",
      "line 6: send takes none, email, email-direct, mail-program, http, https, ftp, tracker-1, tracker-2 or "
      "tracker-3, not \"pigeon\"",
      "line 7: freeze.seconds takes a whole number 1 .. 86400, not \"0\"",
      "line 8: web.port takes a whole number 1 .. 65535, not \"65536\""};
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(options.FreezeTimeout(), timeout);
  EXPECT_EQ(options.SaveLogFile(), keep);
  EXPECT_EQ(folder, "before");
}

}  // namespace
}  // namespace qm::app
