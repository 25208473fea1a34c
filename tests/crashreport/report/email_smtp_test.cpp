// The SMTP e-mail channel against a loopback SMTP server that checks the
// dialogue: with and without login, a server without AUTH, several
// recipients, direct delivery and failures.
#include "crashreport/report/email_smtp.h"

#include <gtest/gtest.h>

#include <map>

#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/net_dns.h"
#include "net_loopback_servers.h"

namespace qm::crashreport {
namespace {

using testing::TLoopbackTCPServer;
using testing::TServerConnection;

// Answers each command from a table (by its first word), reads the message
// after DATA up to its end line, and keeps the whole dialogue.
class TSMTPFake {
 public:
  explicit TSMTPFake(std::map<std::string, std::string> replies = {}, int connections = 1)
      : replies_(std::move(replies)), server_([this](TServerConnection& c, int) { Serve(c); }, connections) {}
  uint16_t Port() const { return server_.Port(); }
  std::vector<std::string> Transcripts() {
    server_.Join();
    return transcripts_;
  }

 private:
  std::string ReplyTo(const std::string& word, const std::string& usual) {
    auto found = replies_.find(word);
    return found == replies_.end() ? usual : found->second;
  }
  void Serve(TServerConnection& c) {
    std::string transcript;
    c.Write("220 mail.test ready\r\n");
    int login_step = 0;  // 1: the user name comes next, 2: the password
    for (;;) {
      std::string line = c.ReadLine();
      if (line.empty()) break;
      transcript += line;
      std::string word = line.substr(0, line.find_first_of(" \r"));
      if (login_step == 1) {
        c.Write("334 UGFzc3dvcmQ6\r\n");
        login_step = 2;
      } else if (login_step == 2) {
        c.Write("235 Authenticated\r\n");
        login_step = 0;
      } else if (word == "AUTH") {
        std::string reply = ReplyTo("AUTH", "334 VXNlcm5hbWU6\r\n");
        login_step = reply[0] == '3' ? 1 : 0;
        c.Write(reply);
      } else if (word == "EHLO") {
        c.Write(ReplyTo("EHLO", "250-mail.test\r\n250 AUTH LOGIN\r\n"));
      } else if (word == "DATA") {
        c.Write(ReplyTo("DATA", "354 go on\r\n"));
        transcript += c.ReadUntil("\r\n.\r\n");
        c.Write("250 queued\r\n");
      } else {
        c.Write(ReplyTo(word, "250 ok\r\n"));
      }
    }
    transcripts_.push_back(transcript);
  }
  std::map<std::string, std::string> replies_;
  std::vector<std::string> transcripts_;
  TLoopbackTCPServer server_;
};

TEmailContext TestContext() {
  TEmailContext context;
  context.LocalHostName = [] { return std::string("client.test"); };
  context.DefaultSenderName = "Dev Team";
  context.MailDate = [] { return std::string("Sat, 12 Dec 2026 11:00:00 +0000"); };
  context.TimeoutMs = testing::kClientTimeoutMs;
  return context;
}

TEST(SMTPSendTest, WithoutLoginTheDialogueGreetsAndSendsTheStuffedMessage) {
  TSMTPFake server;
  ClearLastLibraryError();
  EXPECT_TRUE(SendSMTPMessage(TestContext(), "crash@example.org", "127.0.0.1", server.Port(), "", "",
                              "user@example.org", "Crash", "Report\r\n.\r\nafter the dot", {}, {}));
  auto transcripts = server.Transcripts();
  ASSERT_EQ(transcripts.size(), 1u);
  const std::string& t = transcripts[0];
  EXPECT_EQ(t.rfind("HELO client.test\r\nRSET\r\nMAIL FROM:<crash@example.org>\r\nRCPT TO:<user@example.org>\r\n"
                    "DATA\r\nDate: Sat, 12 Dec 2026 11:00:00 +0000\r\nFrom: \"Dev Team\" <crash@example.org>\r\n",
                    0),
            0u)
      << t;
  EXPECT_NE(t.find("\r\n\r\nReport\r\n..\r\nafter the dot\r\n--=_xcjvnxkbhvfkxzhfdbvzldjhfv--\r\n.\r\n"),
            std::string::npos);
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeNone);
}

TEST(SMTPSendTest, LoginIsSentOnlyWhenTheServerAsksForIt) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> replies;
    const char* expected_start;
  } cases[] = {
      {"asked", {}, "EHLO client.test\r\nRSET\r\nAUTH LOGIN\r\ndXNlcg==\r\ncGFzcw==\r\nMAIL FROM:<crash@example.org>\r\n"},
      {"no AUTH", {{"AUTH", "502 not implemented\r\n"}}, "EHLO client.test\r\nRSET\r\nAUTH LOGIN\r\nMAIL FROM:<"},
      {"unknown", {{"AUTH", "500 what?\r\n"}}, "EHLO client.test\r\nRSET\r\nAUTH LOGIN\r\nMAIL FROM:<"},
  };
  for (const auto& c : cases) {
    TSMTPFake server(c.replies);
    EXPECT_TRUE(SendSMTPMessage(TestContext(), "crash@example.org", "127.0.0.1", server.Port(), "user", "pass",
                                "user@example.org", "Crash", "text", {}, {}))
        << c.name;
    std::string t = server.Transcripts()[0];
    EXPECT_EQ(t.rfind(c.expected_start, 0), 0u) << c.name << "\n" << t;
  }
}

TEST(SMTPSendTest, RefusalFailsWithTheLogButWithoutTheCredentials) {
  TSMTPFake server(std::map<std::string, std::string>{{"RCPT", "550 no such user\r\n"}});
  ClearLastLibraryError();
  EXPECT_FALSE(SendSMTPMessage(TestContext(), "crash@example.org", "127.0.0.1", server.Port(), "user", "pass",
                               "nobody@example.org", "Crash", "text", {}, {}));
  server.Transcripts();
  std::string error = LastLibraryErrorMessage();
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeEmailSMTPError);
  EXPECT_NE(error.find("550 no such user"), std::string::npos) << error;
  EXPECT_NE(error.find("<credentials hidden>"), std::string::npos) << error;
  EXPECT_EQ(error.find("cGFzcw=="), std::string::npos) << error;
}

TEST(SMTPSendTest, EachRecipientGetsAConnectionOfItsOwn) {
  TSMTPFake server({}, 2);
  std::vector<std::pair<int, int>> counters;
  TEmailContext context = TestContext();
  context.SetMessageCounters = [&](int current, int count) { counters.emplace_back(current, count); };
  bool closed = false;
  context.CloseProgressDialog = [&] { closed = true; };
  EXPECT_TRUE(SendSMTPToRecipients(context, false, "crash@example.org", "127.0.0.1", server.Port(), "", "",
                                   "a@example.org; b@example.org", "Crash", "text", {}, {}));
  auto transcripts = server.Transcripts();
  ASSERT_EQ(transcripts.size(), 2u);
  EXPECT_NE(transcripts[0].find("RCPT TO:<a@example.org>\r\n"), std::string::npos);
  EXPECT_NE(transcripts[1].find("RCPT TO:<b@example.org>\r\n"), std::string::npos);
  EXPECT_EQ(counters, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_TRUE(closed);
}

TEST(SMTPSendTest, ServerModeDeliversToTheExchangerWithoutLogin) {
  TSMTPFake server;
  TEmailContext context = TestContext();
  std::string asked;
  context.ResolveMailExchanger = [&](const std::string& recipient, uint32_t) {
    asked = recipient;
    return std::string("127.0.0.1");
  };
  context.ServerModePort = server.Port();
  EXPECT_TRUE(SendSMTPToRecipients(context, true, "crash@example.org", "ignored.example", 587, "user", "pass",
                                   "user@example.org", "Crash", "text", {}, {}));
  EXPECT_EQ(asked, "user@example.org");
  EXPECT_EQ(server.Transcripts()[0].rfind("HELO client.test\r\n", 0), 0u);
}

TEST(SMTPSendTest, AnUnresolvableDomainEndsTheStepWithTheError) {
  TEmailContext context = TestContext();
  context.ResolveMailExchanger = [](const std::string& recipient, uint32_t) -> std::string {
    std::string mx;
    ResolveMXWith({}, 53, recipient, 100, mx);
    return mx;
  };
  ClearLastLibraryError();
  EXPECT_FALSE(SendSMTPToRecipients(context, true, "crash@example.org", "", 25, "", "", "user@nowhere.example",
                                    "Crash", "text", {}, {}));
  EXPECT_NE(LastLibraryErrorMessage().find("Cannot resolve the \"nowhere.example\" MX record."), std::string::npos)
      << LastLibraryErrorMessage();
}

}  // namespace
}  // namespace qm::crashreport
