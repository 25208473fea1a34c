// One HTTP exchange against loopback servers that reply in each of the
// forms a body can take, and in forms that are broken.
#include "crashreport/report/http_transport.h"

#include <gtest/gtest.h>

#include "crashreport/report/http_errors.h"
#include "http_test_server.h"

namespace qm::crashreport {
namespace {

using testing::ReadHTTPRequest;
using testing::TLoopbackTCPServer;
using testing::TServerConnection;
using testing::TSignal;

struct ReplyCase {
  const char* name;
  std::string reply;
  int32_t error;
  const char* status;
  std::string body;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class HTTPReplyFormsTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(HTTPReplyFormsTest, ReplyIsReadOrRefused) {
  const ReplyCase& c = GetParam();
  TLoopbackTCPServer server([&](TServerConnection& connection, int) {
    ReadHTTPRequest(connection);
    connection.Write(c.reply);
  });
  THTTPExchange exchange;
  exchange.Host = "127.0.0.1";
  exchange.Port = server.Port();
  exchange.Target = "page.php";
  THTTPReply reply;
  EXPECT_EQ(PerformHTTPExchange(exchange, reply), c.error);
  if (c.error == 0) {
    EXPECT_EQ(reply.StatusCode, c.status);
    EXPECT_EQ(reply.Body, c.body);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HTTPReplyFormsTest,
    ::testing::Values(
        ReplyCase{"Length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", 0, "200", "hello"},
        ReplyCase{"Chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n0\r\n\r\n",
                  0, "200", "hello world"},
        ReplyCase{"UntilClosed", "HTTP/1.0 500 Internal Server Error\r\n\r\nall of it", 0, "500", "all of it"},
        ReplyCase{"InterimFirst", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
                  0, "201", "ok"},
        ReplyCase{"OddStatus", "HTTP/1.1 abc Strange\r\nContent-Length: 0\r\n\r\n", 0, "abc", ""},
        ReplyCase{"CutBody", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", kNetErrorConnectionAborted, "", ""},
        ReplyCase{"BadLength", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n", kNetErrorInvalidServerResponse, "", ""},
        ReplyCase{"BadChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
                  kNetErrorInvalidServerResponse, "", ""},
        ReplyCase{"CutChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc",
                  kNetErrorInvalidServerResponse, "", ""},
        ReplyCase{"NoStatusLine", "SMTP ready\r\n\r\n", kNetErrorInvalidServerResponse, "", ""},
        ReplyCase{"CutHead", "HTTP/1.1 200 OK\r\nContent-", kNetErrorInvalidServerResponse, "", ""}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(HTTPTransportTest, RequestCarriesItsHeadersAndBodyAndReportsProgress) {
  std::string head, body;
  TLoopbackTCPServer server([&](TServerConnection& connection, int) {
    auto seen = ReadHTTPRequest(connection);
    head = seen.Head;
    body = seen.Body;
    connection.Write(testing::HTTPReplyText("200 OK", "done"));
  });
  THTTPExchange exchange;
  exchange.Host = "127.0.0.1";
  exchange.Port = server.Port();
  exchange.Method = "POST";
  exchange.Target = "/in/up.php";
  exchange.Headers = {"Content-Type: text/plain"};
  exchange.Body = std::string(2500, 'b');
  exchange.WriteBlock = 1024;
  std::vector<size_t> written;
  exchange.OnBlockWritten = [&](size_t block, size_t sent) {
    EXPECT_EQ(block, written.size());
    written.push_back(sent);
  };
  THTTPReply reply;
  ASSERT_EQ(PerformHTTPExchange(exchange, reply), 0);
  server.Join();
  EXPECT_EQ(written, (std::vector<size_t>{1024, 2048, 2500}));
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /in/up.php HTTP/1.1");
  EXPECT_NE(head.find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
  EXPECT_NE(head.find("\r\nContent-Length: 2500\r\n"), std::string::npos);
  EXPECT_EQ(body, exchange.Body);
  EXPECT_EQ(reply.HeaderValue("content-length"), "4");
  EXPECT_EQ(reply.HeaderValue("Missing"), "");
}

TEST(HTTPTransportTest, ProxyGetsTheWholeURLAndItsLogin) {
  std::string head;
  TLoopbackTCPServer proxy([&](TServerConnection& connection, int) {
    head = ReadHTTPRequest(connection).Head;
    connection.Write(testing::HTTPReplyText("200 OK", ""));
  });
  THTTPExchange exchange;
  exchange.Host = "bugs.example.org";
  exchange.Port = 8080;
  exchange.Target = "bt/a.php";
  exchange.ProxyHost = "127.0.0.1";
  exchange.ProxyPort = proxy.Port();
  exchange.ProxyUser = "pu";
  exchange.ProxyPassword = "pp";
  THTTPReply reply;
  ASSERT_EQ(PerformHTTPExchange(exchange, reply), 0);
  proxy.Join();
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET http://bugs.example.org:8080/bt/a.php HTTP/1.1");
  EXPECT_NE(head.find("\r\nProxy-Authorization: Basic cHU6cHA=\r\n"), std::string::npos);
}

TEST(HTTPTransportTest, SilentServerTimesOut) {
  TSignal done;
  TLoopbackTCPServer server([&](TServerConnection& connection, int) {
    ReadHTTPRequest(connection);
    done.Wait();
  });
  THTTPExchange exchange;
  exchange.Host = "127.0.0.1";
  exchange.Port = server.Port();
  exchange.TimeoutMs = 200;
  THTTPReply reply;
  EXPECT_EQ(PerformHTTPExchange(exchange, reply), kNetErrorTimeout);
  done.Raise();
}

}  // namespace
}  // namespace qm::crashreport
