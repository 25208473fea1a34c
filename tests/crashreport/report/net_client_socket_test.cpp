// The client socket against a loopback server: pieces and progress of a
// send, where a reply ends, the time-out and the error texts.
#include "crashreport/report/net_client_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crashreport/report/net_errors.h"
#include "net_loopback_servers.h"

namespace qm::crashreport {
namespace {

using testing::TLoopbackTCPServer;
using testing::TServerConnection;
using testing::TSignal;

TEST(ClientSocketTest, SendsInPiecesOf1024WithProgress) {
  const std::string text(2500, 'x');
  std::string received;
  TLoopbackTCPServer server([&](TServerConnection& c, int) { received = c.ReadCount(text.size()); });
  TCrashClientSocket socket("127.0.0.1", server.Port(), true, testing::kClientTimeoutMs);
  std::vector<std::pair<int32_t, int32_t>> progress;
  socket.SetOnSent([&](TCrashClientSocket&, int32_t sent, int32_t total) { progress.emplace_back(sent, total); });
  socket.Open();
  EXPECT_EQ(socket.Log(), "Connected to 127.0.0.1 port " + std::to_string(server.Port()) + "\r\n");
  EXPECT_EQ(socket.SendText(text), 2500);
  server.Join();
  EXPECT_EQ(received, text);
  EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{1024, 2500}, {2048, 2500}, {2500, 2500}}));
  EXPECT_EQ(socket.SendText(""), 0);
  EXPECT_EQ(progress.size(), 3u);
}

TEST(ClientSocketTest, PartsArrivingTogetherAreOneReplyAndSilenceEndsAReply) {
  TSignal both_parts_sent;
  TSignal first_read;
  TLoopbackTCPServer server([&](TServerConnection& c, int) {
    c.Write("first ");
    c.Write("part\r\n");
    both_parts_sent.Raise();
    first_read.Wait();
    c.Write("second\r\n");
    c.ReadToEnd();
  });
  TCrashClientSocket socket("127.0.0.1", server.Port(), true, testing::kClientTimeoutMs);
  socket.Open();
  // Both parts wait on the socket before the client reads, however slowly
  // the server's thread was scheduled.
  ASSERT_TRUE(both_parts_sent.Wait());
  EXPECT_EQ(socket.ReceiveFullText(), "first part\r\n");
  first_read.Raise();
  EXPECT_EQ(socket.ReceiveFullText(), "second\r\n");
  EXPECT_NE(socket.Log().find("first part\r\nsecond\r\n"), std::string::npos);
  socket.Close();
  EXPECT_FALSE(socket.Connected());
  EXPECT_EQ(socket.Log(), "");
}

TEST(ClientSocketTest, NoReplyIsATimeoutWithLogsAndDestination) {
  TSignal client_done;
  TLoopbackTCPServer server([&](TServerConnection&, int) { client_done.Wait(); });
  TCrashClientSocket socket("127.0.0.1", server.Port(), true, 200);
  socket.Open();
  std::string text;
  try {
    socket.ReceiveFullText();
  } catch (const ECrashSocketError& e) {
    text = e.what();
  }
  client_done.Raise();
  EXPECT_EQ(text.rfind("Socket timeout.", 0), 0u) << text;
  for (const char* part : {"Error log:", "Socket log:\r\nConnected to 127.0.0.1",
                           "Destination: 127.0.0.1:"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  EXPECT_NE(text.find(":" + std::to_string(server.Port())), std::string::npos);
}

TEST(ClientSocketTest, PeerClosingGivesAnEmptyReplyAtOnce) {
  TLoopbackTCPServer server([](TServerConnection&, int) {});
  TCrashClientSocket socket("127.0.0.1", server.Port(), true, testing::kClientTimeoutMs);
  socket.Open();
  server.Join();
  EXPECT_EQ(socket.GetFullText(), "");
}

TEST(ClientSocketTest, LongErrorTextReachesOnErrorWholeAndIsThrownCut) {
  TCrashClientSocket socket("somewhere", 25, true, testing::kClientTimeoutMs);
  std::string told;
  socket.SetOnError([&](TCrashClientSocket&, int32_t code, const std::string& text) {
    EXPECT_EQ(code, -1);
    told = text;
  });
  const std::string message(3000, 'e');
  try {
    socket.RaiseError(message);
    FAIL();
  } catch (const ECrashSocketError& e) {
    std::string thrown = e.what();
    EXPECT_EQ(thrown.size(), 1024u + 3);
    EXPECT_EQ(thrown.substr(1024), "...");
  }
  EXPECT_EQ(told.rfind(message, 0), 0u);
  EXPECT_NE(told.find("\r\n\r\nDestination: somewhere:25"), std::string::npos);
}

TEST(ClientSocketTest, QuietErrorsAbortSilentlyButAnUnknownHostIsStillReported) {
  TCrashClientSocket socket("", 25, true, testing::kClientTimeoutMs);
  socket.SetQuietErrors(true);
  EXPECT_THROW(socket.RaiseError("anything"), ECrashSocketSilentAbort);
  try {
    socket.Open();
    FAIL();
  } catch (const ECrashSocketError& e) {
    EXPECT_STREQ(e.what(), "Unable to resolve host \"\".");
  }
  EXPECT_FALSE(socket.Connected());
}

TEST(ClientSocketTest, RefusedConnectionIsAConnectionError) {
  uint16_t port = 0;
  int fd = testing::BoundLoopbackSocket(SOCK_STREAM, port);
  ::close(fd);  // nobody listens there now
  TCrashClientSocket socket("127.0.0.1", port, true, testing::kClientTimeoutMs);
  try {
    socket.Open();
    FAIL();
  } catch (const ECrashSocketError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Connection error: \"", 0), 0u) << e.what();
  }
  EXPECT_FALSE(socket.Connected());
}

}  // namespace
}  // namespace qm::crashreport
