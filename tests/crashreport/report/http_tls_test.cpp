// HTTPS against a loopback TLS server: requests and uploads reach a server
// whose certificate checks out, and go nowhere when it does not.
#include "crashreport/report/http_tls.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "crashreport/report/http_connection.h"
#include "crashreport/report/http_errors.h"
#include "crashreport/report/upload_http.h"
#include "http_tls_test_certificates.h"
#include "http_tls_test_server.h"
#include "quiet_http_connection.h"

namespace qm::crashreport {
namespace {

using testing::HTTPReplyText;
using testing::THTTPSFake;
using testing::TQuietConnection;

class HTTPSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TLSLibraryAvailable() || testing::TTLSServerLibrary::Get() == nullptr)
      GTEST_SKIP() << "the system's TLS library (libssl3) is not installed";
    std::string pattern = (std::filesystem::temp_directory_path() / "crnet_tls_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    authority_ = folder_ + "/authority.pem";
    std::ofstream(authority_) << testing::kTestAuthorityPEM;
  }
  void TearDown() override {
    if (folder_.empty()) return;
    std::remove(authority_.c_str());
    ::rmdir(folder_.c_str());
  }
  // Sends one GET to https://<host>:<port>/bt/page.php; the response's error code.
  int32_t Get(const std::string& host, uint16_t port, const std::string& authority, THTTPResponse& response) {
    TQuietConnection connection("https://" + host + ":" + std::to_string(port) + "/bt", "");
    connection.CAFile = authority;
    connection.TimeoutMs = testing::kClientTimeoutMs;
    connection.SetRequest("page.php", TRequestMethod::rmGET);
    connection.SendRequest(response, false);
    return response.ErrorCode;
  }
  std::string folder_;
  std::string authority_;
};

TEST_F(HTTPSTest, TrustedServerIsReachedByNameAndByAddress) {
  for (const char* host : {"localhost", "127.0.0.1"}) {
    THTTPSFake server(folder_, testing::kLoopbackCertificatePEM, testing::kLoopbackKeyPEM,
                      HTTPReplyText("200 OK", "secure page"));
    THTTPResponse response;
    EXPECT_EQ(Get(host, server.Port(), authority_, response), 0) << host << ": " << response.ErrorMessage;
    EXPECT_EQ(response.HTML, "secure page");
    EXPECT_EQ(server.Request().substr(0, server.Request().find("\r\n")), "GET /bt/page.php HTTP/1.1");
  }
}

TEST_F(HTTPSTest, UntrustedOrMisnamedCertificatesAreRefused) {
  struct Case {
    const char* name;
    const char *certificate, *key;
    bool trust_test_authority;
    int32_t error;
  } cases[] = {
      {"unknown authority", testing::kLoopbackCertificatePEM, testing::kLoopbackKeyPEM, false,
       kNetErrorCertificateAuthority},
      {"other name", testing::kOtherNameCertificatePEM, testing::kOtherNameKeyPEM, true, kNetErrorCertificateName},
  };
  for (const Case& c : cases) {
    THTTPSFake server(folder_, c.certificate, c.key, HTTPReplyText("200 OK", "should not be read"));
    THTTPResponse response;
    std::string system_authorities = folder_ + "/none.pem";
    std::ofstream(system_authorities) << testing::kOtherNameCertificatePEM;  // trusts nothing that signs
    EXPECT_EQ(Get("127.0.0.1", server.Port(), c.trust_test_authority ? authority_ : system_authorities, response),
              c.error)
        << c.name;
    EXPECT_EQ(server.Request(), "") << c.name;
    std::remove(system_authorities.c_str());
  }
}

TEST_F(HTTPSTest, UploadGoesOverTheCheckedConnection) {
  THTTPSFake server(folder_, testing::kLoopbackCertificatePEM, testing::kLoopbackKeyPEM,
                    HTTPReplyText("200 OK", "stored"));
  THTTPUploadTarget target;
  target.Host = "localhost";
  target.Port = server.Port();
  target.Path = "upload.php";
  target.UseHTTPS = true;
  target.CAFile = authority_;
  target.TimeoutMs = testing::kClientTimeoutMs;
  std::string error_text;
  EXPECT_EQ(HTTPUploadFiles(target, {}, {}, {"a=1"}, {}, error_text), 0) << error_text;
  EXPECT_NE(server.Request().find("name=\"a\";\r\n\r\n1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qm::crashreport
