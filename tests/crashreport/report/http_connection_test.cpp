// The web-form connection against a loopback HTTP server: request forms byte
// for byte, redirects, progress, and fields filled from the last page.
#include "crashreport/report/http_connection.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "crashreport/report/http_errors.h"
#include "http_test_server.h"

namespace qm::crashreport {
namespace {

using testing::HTTPReplyText;
using testing::THTTPFake;

class TRecordingConnection : public THTTPConnectionBase {
 public:
  using THTTPConnectionBase::THTTPConnectionBase;
  void SetSendState(TSendState state, int percent) override { states.emplace_back(state, percent); }
  std::vector<std::pair<TSendState, int>> states;
};

std::string BaseURL(uint16_t port, const std::string& path = "bt") {
  return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
}

TEST(HTTPConnectionTest, BasePathsProxiesAndDefaults) {
  struct Case {
    const char *url, *proxy, *base_path;
    uint16_t port;
    bool https, use_proxy;
  } cases[] = {
      {"http://h", "", "/", 80, false, false},
      {"http://h/bt", ":8080", "bt/", 80, false, false},
      {"https://h/bt/?x=1", "proxy.lan:3128", "bt/", 443, true, true},
      {"HTTPS://h:8443/a/b/", "u:p@proxy.lan", "a/b/", 8443, true, true},
  };
  for (const Case& c : cases) {
    TRecordingConnection connection(c.url, c.proxy);
    EXPECT_EQ(connection.BasePath(), c.base_path) << c.url;
    EXPECT_EQ(connection.Port(), c.port) << c.url;
    EXPECT_EQ(connection.UseHTTPS(), c.https) << c.url;
    EXPECT_EQ(connection.UseProxy(), c.use_proxy) << c.url;
  }
  TRecordingConnection proxied("http://h/bt", "u:p@proxy.lan");
  EXPECT_EQ(proxied.ProxySetting().Server, "proxy.lan");
  EXPECT_EQ(proxied.ProxySetting().Port, 8080);
  EXPECT_EQ(proxied.ProxySetting().UserName, "u");
  EXPECT_EQ(proxied.ProxySetting().Password, "p");
  proxied.SetRequest("login.php", TRequestMethod::rmPOST);
  EXPECT_EQ(proxied.Path(), "bt/login.php");
}

TEST(HTTPConnectionTest, GetSendsFieldsInTheQueryWithNamesEncoded) {
  THTTPFake server({HTTPReplyText("200 OK", "<p>found</p>")});
  auto connection = OpenHTTPConnection<TRecordingConnection>(BaseURL(server.Port()), "");
  connection->SetRequest("search.php?all=1", TRequestMethod::rmGET);
  connection->AddField("q", "a b&c");
  connection->AddField("n m", "1");
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, false));
  const auto& requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].RequestLine(), "GET /bt/search.php?all=1&q=a%20b%26c&n%20m=1 HTTP/1.1");
  EXPECT_TRUE(requests[0].HasHeader("Host: 127.0.0.1:" + std::to_string(server.Port())));
  EXPECT_TRUE(requests[0].HasHeader("User-Agent: CrashLog"));
  EXPECT_FALSE(requests[0].HasHeaderNamed("Content-Type"));
  EXPECT_EQ(response.StatusCode, 200);
  EXPECT_EQ(response.StatusText, "OK");
  EXPECT_EQ(response.HTML, "<p>found</p>");
  EXPECT_EQ(response.ReplayPage, "search.php");
  EXPECT_EQ(connection->LastResponse().HTML, "<p>found</p>");
}

TEST(HTTPConnectionTest, UrlEncodedPostKeepsNamesAndSendsTheLogin) {
  THTTPFake server({HTTPReplyText("404 Not Found", "line\r\nbreak\tand tab")});
  auto connection = OpenHTTPConnection<TRecordingConnection>(
      "http://reporter:s3cret@127.0.0.1:" + std::to_string(server.Port()) + "/bt", "");
  connection->SetRequest("report.php", TRequestMethod::rmPOST);
  connection->AddField("sum mary", "a b&c");
  connection->AddField("x", "");
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, false));
  const auto& requests = server.Requests();
  EXPECT_EQ(requests[0].RequestLine(), "POST /bt/report.php HTTP/1.1");
  EXPECT_TRUE(requests[0].HasHeader("Content-Type: application/x-www-form-urlencoded"));
  EXPECT_TRUE(requests[0].HasHeader("Authorization: Basic cmVwb3J0ZXI6czNjcmV0"));
  EXPECT_EQ(requests[0].Body, "sum mary=a%20b%26c&x=");
  EXPECT_EQ(response.StatusCode, 404);
  EXPECT_EQ(response.HTML, "line  break and tab");
}

class HTTPMultipartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crnet_http_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ + "/report.txt", std::ios::binary) << std::string("bytes\0here", 10);
  }
  void TearDown() override {
    std::remove((folder_ + "/report.txt").c_str());
    ::rmdir(folder_.c_str());
  }
  std::string folder_;
};

TEST_F(HTTPMultipartTest, MultipartPostIsSentByteForByte) {
  THTTPFake server({HTTPReplyText("200 OK", "ok")});
  auto connection = OpenHTTPConnection<TRecordingConnection>(BaseURL(server.Port()), "");
  connection->SetRequest("upload.php", TRequestMethod::rmBinaryPOST);
  connection->NextBoundary = "---------------------------00AB12CDFFFE";
  connection->AddField("title", "Crash");
  connection->AddFile("log", folder_ + "/report.txt");
  connection->AddFile("shot", folder_ + "/missing.png");
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, false));
  const std::string b = "---------------------------00AB12CDFFFE";
  const std::string expected =
      "--" + b + "\r\nContent-Disposition: form-data; name=\"title\";\r\n\r\nCrash\r\n" +  //
      "--" + b + "\r\nContent-Disposition: form-data; name=\"log\"; filename=\"report.txt\";\r\n" +
      "Content-Type: application/octet-stream\r\n\r\n" + std::string("bytes\0here", 10) + "\r\n" +  //
      "--" + b + "\r\nContent-Disposition: form-data; name=\"shot\"; filename=\"\";\r\n" +
      "Content-Type: application/octet-stream\r\n\r\n\r\n" +  //
      "--" + b + "--\r\n";
  const auto& requests = server.Requests();
  EXPECT_TRUE(requests[0].HasHeader("Content-Type: multipart/form-data; boundary=" + b));
  EXPECT_EQ(requests[0].Body, expected);
}

TEST(HTTPConnectionTest, RedirectsAreFollowedWithGetsAndPagesAdd) {
  THTTPFake server({
      HTTPReplyText("302 Found", "moved;", "Location: view.php?id=3\r\n"),
      HTTPReplyText("200 OK", "refresh;", "Refresh: 0; url=x.php\r\n"),
      HTTPReplyText("200 OK", "final"),
  });
  auto connection = OpenHTTPConnection<TRecordingConnection>(BaseURL(server.Port()), "");
  connection->SetRequest("report.php", TRequestMethod::rmPOST);
  connection->AddField("a", "1");
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, false));
  const auto& requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].RequestLine(), "POST /bt/report.php HTTP/1.1");
  EXPECT_EQ(requests[1].RequestLine(), "GET /bt/view.php?id=3 HTTP/1.1");
  EXPECT_EQ(requests[1].Body, "");
  EXPECT_EQ(requests[2].RequestLine(), "GET /bt/x.php HTTP/1.1");
  EXPECT_EQ(response.HTML, "moved;refresh;final");
  EXPECT_EQ(response.StatusCode, 200);
  // The page of the last request sent.
  EXPECT_EQ(response.ReplayPage, "x.php");
  EXPECT_TRUE(connection->Fields().empty());
}

TEST(HTTPConnectionTest, RedirectToAnotherHostGoesThereWithoutTheLogin) {
  THTTPFake other({HTTPReplyText("200 OK", "elsewhere")});
  THTTPFake server({HTTPReplyText(
      "301 Moved", "", "Location: http://localhost:" + std::to_string(other.Port()) + "/new/page.php\r\n")});
  auto connection = OpenHTTPConnection<TRecordingConnection>(
      "http://u:p@127.0.0.1:" + std::to_string(server.Port()) + "/bt", "");
  connection->SetRequest("old.php", TRequestMethod::rmGET);
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, false));
  EXPECT_TRUE(server.Requests()[0].HasHeaderNamed("Authorization"));
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].RequestLine(), "GET /new/page.php HTTP/1.1");
  EXPECT_FALSE(other.Requests()[0].HasHeaderNamed("Authorization"));
  EXPECT_EQ(response.HTML, "elsewhere");
}

TEST(HTTPConnectionTest, EndlessRedirectsEndWithAnError) {
  std::vector<std::string> replies(THTTPConnectionBase::kMaxRedirects + 1,
                                   HTTPReplyText("302 Found", "", "Location: again.php\r\n"));
  THTTPFake server(replies);
  auto connection = OpenHTTPConnection<TRecordingConnection>(BaseURL(server.Port()), "");
  connection->SetRequest("again.php", TRequestMethod::rmGET);
  THTTPResponse response;
  EXPECT_FALSE(connection->SendRequest(response, false));
  EXPECT_EQ(response.ErrorCode, kNetErrorRedirectFailed);
  EXPECT_FALSE(response.ErrorMessage.empty());
  EXPECT_EQ(server.Requests().size(), replies.size());
}

TEST(HTTPConnectionTest, ProgressFollowsTheConversation) {
  THTTPFake server({HTTPReplyText("200 OK", std::string(100, 'x'))});
  auto connection = OpenHTTPConnection<TRecordingConnection>(BaseURL(server.Port()), "");
  connection->SetRequest("p.php", TRequestMethod::rmPOST);
  connection->AddField("body", std::string(10000, 'y'));
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, true));
  connection->Disconnect();
  auto& states = connection->states;
  ASSERT_GE(states.size(), 9u);
  EXPECT_EQ(states[0], std::make_pair(TSendState::ssConnecting, 0));
  EXPECT_EQ(states[1], std::make_pair(TSendState::ssConnected, 0));
  // 10,005 body bytes in blocks of 4,096: 41, 82 and then capped at 50.
  EXPECT_EQ(states[2], std::make_pair(TSendState::ssSending, 41));
  EXPECT_EQ(states[3], std::make_pair(TSendState::ssSending, 50));
  EXPECT_EQ(states[4], std::make_pair(TSendState::ssSending, 50));
  EXPECT_EQ(states[5], std::make_pair(TSendState::ssSending, 50));
  EXPECT_EQ(states[states.size() - 4], std::make_pair(TSendState::ssSending, 100));
  EXPECT_EQ(states[states.size() - 3], std::make_pair(TSendState::ssSent, 0));
  EXPECT_EQ(states[states.size() - 2], std::make_pair(TSendState::ssDisconnecting, 0));
  EXPECT_EQ(states.back(), std::make_pair(TSendState::ssDisconnected, 0));
}

TEST(HTTPConnectionTest, FailuresAreReportedInTheResponse) {
  uint16_t port = 0;
  ::close(testing::BoundLoopbackSocket(SOCK_STREAM, port));
  auto refused = OpenHTTPConnection<TRecordingConnection>(BaseURL(port), "");
  refused->SetRequest("x.php", TRequestMethod::rmGET);
  THTTPResponse response;
  EXPECT_FALSE(refused->SendRequest(response, false));
  EXPECT_EQ(response.ErrorCode, kNetErrorCannotConnect);
  EXPECT_EQ(response.ErrorMessage, "The attempt to connect to the server failed.");

  EXPECT_THROW(TRecordingConnection("http:///bt", "").Connect(), EHTTPConnectionError);
}

TEST(HTTPConnectionTest, FieldsComeFromTheLastPage) {
  const std::string page =
      "<input name=\"summary\" value=\"[v1.0 - 9]: EFoo (1A2B)\">"
      "<input name=\"full\" value=\"[v1.0 - 9999]: EFoo (1A2B)\">"
      "<input name=\"plain\" value=\"no counter\">"
      "<textarea name=\"desc\">text</textarea>"
      "<select name=\"sev\"><option value=\"1\">low</option><option value=\"2\" selected>high</option></select>"
      "<select name=\"blank\"><option value=\"\" selected>none</option></select>";
  THTTPFake server({HTTPReplyText("200 OK", page)});
  auto connection = OpenHTTPConnection<TRecordingConnection>(BaseURL(server.Port()), "");
  connection->SetRequest("form.php", TRequestMethod::rmGET);
  THTTPResponse response;
  ASSERT_TRUE(connection->SendRequest(response, false));
  connection->SetRequest("next.php", TRequestMethod::rmPOST);
  EXPECT_TRUE(connection->AddIncrementedSummaryField("summary"));
  EXPECT_FALSE(connection->AddIncrementedSummaryField("full"));
  EXPECT_TRUE(connection->AddIncrementedSummaryField("plain"));
  connection->AddFieldByTextArea("desc");
  connection->AddFieldByDefaultList("sev");
  connection->AddFieldByDefaultList2("blank");
  connection->AddFieldByListTitle("sev", "LOW");
  connection->AddFieldByListTitle("sev", "medium");
  connection->AddFieldByListTitle("absent", "low");
  connection->AddFieldValue("absent");
  EXPECT_EQ(connection->Fields(), (std::vector<TFormField>{{"summary", "[v1.0 - 10]: EFoo (1A2B)"},
                                                           {"plain", "no counter"},
                                                           {"desc", "text"},
                                                           {"sev", "2"},
                                                           {"sev", "1"},
                                                           {"sev", ""}}));
  EXPECT_TRUE(connection->IsSuccessfulSend("FORM.PHP", "EFOO", "error"));
  EXPECT_FALSE(connection->IsSuccessfulSend("other.php", "", ""));
  EXPECT_FALSE(connection->IsSuccessfulSend("", "missing text", ""));
  EXPECT_FALSE(connection->IsSuccessfulSend("", "", "efoo"));
}

TEST(HTTPConnectionTest, CustomFieldsAndComposedFields) {
  TRecordingConnection connection("http://h/bt", "");
  connection.AddField("Category", "old");
  connection.AddCustomFields({"category=new", "extra=1", "t1=a", "t2=b", "t3=c", "t4=d"});
  EXPECT_EQ(connection.Fields(), (std::vector<TFormField>{{"category", "new"}, {"extra", "1"}}));
  connection.AddCustomFields({"a=1", "b=2", "c=3", "d=4"});
  EXPECT_EQ(connection.Fields().size(), 2u);
  connection.AddBugSummaryField("s", "1.0", "EFoo", "1A2B");
  connection.AddBugSearchField("q", "1.0", "EFoo", "1A2B");
  EXPECT_EQ(connection.Fields()[2].Value, "[v1.0 - 1]: EFoo (1A2B)");
  EXPECT_EQ(connection.Fields()[3].Value, "EFoo (1A2B)");
  EXPECT_EQ(THTTPConnectionBase::AddOptionalField("a", ""), "a");
  EXPECT_EQ(THTTPConnectionBase::AddOptionalField("a", "b"), "a\r\n\r\n---\r\n\r\nb");
}

}  // namespace
}  // namespace qm::crashreport
