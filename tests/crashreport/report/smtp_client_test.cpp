// The SMTP client socket: reply codes, complete replies, the greeting and
// commands against a loopback server.
#include "crashreport/report/smtp_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "crashreport/report/net_errors.h"
#include "net_loopback_servers.h"

namespace qm::crashreport {
namespace {

using testing::TLoopbackTCPServer;
using testing::TServerConnection;

// The code is the whole run of leading digits, so 2500 is not cut to 250. Text without a leading
// digit gives -1, and a number too long to hold stops at 1000000 instead of overflowing.
TEST(SMTPReplyTest, CodeIsTheLeadingDigits) {
  struct Case {
    const char* reply;
    int64_t code;
  } cases[] = {
      {"250-first\r\n250 second\r\n", 250}, {"2500 odd\r\n", 2500}, {"ok 250\r\n", -1},
      {"", -1},                             {"354\r\n", 354},       {"99999999999999999999 x", 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(SMTPReplyCode(c.reply), c.code) << c.reply;
}

// A reply ends with a line that has a full three-digit code, no hyphen after it, and its line
// break. "250 ok" lacks the break, "25" is too short, and "250-" announces a further line.
TEST(SMTPReplyTest, ReplyIsCompleteAfterItsLastLine) {
  struct Case {
    const char* reply;
    bool complete;
  } cases[] = {
      {"250 ok\r\n", true},         {"250-one\r\n250 two\r\n", true}, {"250-one\r\n", false},
      {"250 ok", false},            {"354\r\n", true},                {"25\r\n", false},
      {"250-a\r\n250-b\r\n", false}, {"hello\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCompleteSMTPReply(c.reply), c.complete) << c.reply;
}

TEST(SMTPClientTest, GreetingAndCommandsAreChecked) {
  // Filled by the server's handler, so it is read only after Join.
  std::string heard;
  TLoopbackTCPServer server([&](TServerConnection& c, int) {
    c.Write("220 ready\r\n");
    heard += c.ReadLine();
    c.Write("250-hello\r\n250 SIZE 1000\r\n");
    heard += c.ReadLine();
    c.Write("550 no such user\r\n");
    // Waits until the client hangs up, so the client must close before the server is joined.
    c.ReadToEnd();
  });
  TCrashClientSMTP smtp("127.0.0.1", server.Port(), testing::kClientTimeoutMs);
  smtp.Open();
  // An empty command returns false and sends nothing: the first line the server hears is HELO.
  EXPECT_FALSE(smtp.SendCommand("", {250}));
  // The line break is added here, while the RCPT command below brings its own and must not get a
  // second one.
  EXPECT_TRUE(smtp.SendCommand("HELO client", {250}));
  std::string error;
  try {
    smtp.SendCommand("RCPT TO:<x@y>\r\n", {250, 251});
  } catch (const ECrashSocketError& e) {
    error = e.what();
  }
  smtp.Close();
  server.Join();
  EXPECT_EQ(heard, "HELO client\r\nRCPT TO:<x@y>\r\n");
  // A match at position 0: the refused reply has to open the message, with the log of the whole
  // conversation after it.
  EXPECT_EQ(error.rfind("Error log:\r\n550 no such user\r\n", 0), 0u) << error;
  EXPECT_NE(error.find("Socket log:\r\nConnected to 127.0.0.1 port"), std::string::npos);
  EXPECT_NE(error.find("220 ready\r\nHELO client\r\n250-hello"), std::string::npos);
}

TEST(SMTPClientTest, AGreetingOtherThan220IsRefused) {
  TLoopbackTCPServer server([](TServerConnection& c, int) {
    c.Write("554 go away\r\n");
    c.ReadToEnd();
  });
  TCrashClientSMTP smtp("127.0.0.1", server.Port(), testing::kClientTimeoutMs);
  try {
    smtp.Open();
    FAIL();
  } catch (const ECrashSocketError& e) {
    EXPECT_NE(std::string(e.what()).find("554 go away"), std::string::npos);
  }
  // Still needed after a refused greeting, as the handler reads until the client closes.
  smtp.Close();
}

TEST(SMTPClientTest, AReplySplitBySilenceIsStillOneReply) {
  std::string second_command;
  TLoopbackTCPServer server([&](TServerConnection& c, int) {
    c.Write("220 ready\r\n");
    c.ReadLine();
    c.Write("250-first line\r\n");
    // Longer than the quiet second that would otherwise end the reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    c.Write("250 last line\r\n");
    second_command = c.ReadLine();
    c.Write("354 go on\r\n");
    c.ReadToEnd();
  });
  TCrashClientSMTP smtp("127.0.0.1", server.Port(), testing::kClientTimeoutMs);
  smtp.Open();
  EXPECT_TRUE(smtp.SendCommand("EHLO client", {250}));
  // Had the pause ended the first reply, the late "250 last line" would be taken as the answer to
  // DATA, and 354 would not be found.
  EXPECT_TRUE(smtp.SendCommand("DATA", {354}));
  smtp.Close();
  server.Join();
  EXPECT_EQ(second_command, "DATA\r\n");
}

}  // namespace
}  // namespace qm::crashreport
