// The HTTP upload of the report's files against a loopback server: the body
// byte for byte, progress, and what each kind of reply gives.
#include "crashreport/report/upload_http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "crashreport/report/http_errors.h"
#include "http_test_server.h"

namespace qm::crashreport {
namespace {

using testing::HTTPReplyText;
using testing::THTTPFake;

// A fixed boundary makes the whole body predictable, so it can be compared byte for byte.
const std::string kBoundary = "---------------------------0001BEEF0002";

class HTTPUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crnet_upload_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The middle file is never created, which leaves a gap in the positions that the form fields
    // must keep.
    files_ = {folder_ + "/report.txt", folder_ + "/missing.png", folder_ + "/data.bin"};
    std::ofstream(files_[0], std::ios::binary) << "report";
    // Longer than one block of 1024 bytes, so sending has to report progress more than once.
    std::ofstream(files_[2], std::ios::binary) << std::string(1500, 'd');
  }
  void TearDown() override {
    for (const std::string& file : files_) std::remove(file.c_str());
    ::rmdir(folder_.c_str());
  }
  THTTPUploadTarget Target(uint16_t port) const {
    THTTPUploadTarget target;
    target.Host = "127.0.0.1";
    target.Port = port;
    // Has no leading slash; the request line checked below shows that the upload adds it.
    target.Path = "scripts/upload.php";
    target.Boundary = kBoundary;
    target.TimeoutMs = testing::kClientTimeoutMs;
    return target;
  }
  std::string folder_;
  std::vector<std::string> files_;
};

TEST_F(HTTPUploadTest, ExistingFilesArePostedUnderTheirPositions) {
  THTTPFake server({HTTPReplyText("200 OK", "thanks")});
  THTTPUploadTarget target = Target(server.Port());
  target.User = "dev";
  target.Password = "pw";
  std::vector<std::tuple<TUploadProgressKind, uint32_t, uint32_t>> progress;
  std::string error_text = "stale";
  int32_t result = HTTPUploadFiles(
      target, files_, {"Report 1.txt", "Shot.png", "Data.bin"}, {"product=Keywords", "version=1.0"},
      [&](TUploadProgressKind kind, uint32_t total, uint32_t done) { progress.emplace_back(kind, total, done); },
      error_text);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(error_text, "");
  // Custom fields come first, each split at its equals sign into name and value. The files follow
  // under their positions in the list, so with the missing second file el_upload_file_0 is
  // followed by el_upload_file_2, which also keeps its own name, Data.bin. Only the closing
  // boundary has two more dashes at its end.
  const std::string expected =
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"product\";\r\n\r\nKeywords\r\n" +  //
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"version\";\r\n\r\n1.0\r\n" +       //
      "--" + kBoundary +
      "\r\nContent-Disposition: form-data; name=\"el_upload_file_0\"; filename=\"Report 1.txt\";\r\n"
      "Content-Type: application/octet-stream\r\n\r\nreport\r\n" +  //
      "--" + kBoundary +
      "\r\nContent-Disposition: form-data; name=\"el_upload_file_2\"; filename=\"Data.bin\";\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      std::string(1500, 'd') + "\r\n--" + kBoundary + "--\r\n";
  const auto& requests = server.Requests();
  // Asserted rather than expected, because the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].RequestLine(), "POST /scripts/upload.php HTTP/1.1");
  EXPECT_TRUE(requests[0].HasHeader("Content-Type: multipart/form-data; boundary=" + kBoundary));
  // Made from the User and Password set above, joined by a colon and written in base64.
  EXPECT_TRUE(requests[0].HasHeader("Authorization: Basic ZGV2OnB3"));
  EXPECT_EQ(requests[0].Body, expected);

  // The total covers the whole body, with fields, part headers and boundaries, not just the bytes
  // of the files.
  const auto total = static_cast<uint32_t>(expected.size());
  ASSERT_GE(progress.size(), 3u);
  // Connecting and connected already carry the full total, so the body's size must be known before
  // the connection is made.
  EXPECT_EQ(progress[0], std::make_tuple(TUploadProgressKind::kConnecting, total, 0u));
  EXPECT_EQ(progress[1], std::make_tuple(TUploadProgressKind::kConnected, total, 0u));
  EXPECT_EQ(progress[2], std::make_tuple(TUploadProgressKind::kSending, total, 1024u));
  // Unlike the FTP upload, the last report stops at the total and is not rounded up to a full
  // block.
  EXPECT_EQ(progress.back(), std::make_tuple(TUploadProgressKind::kSending, total, total));
  // Two connection reports plus one for each block begun. The division rounds up: a total of 2049
  // would give (2049 + 1023) / 1024 = 3 sending reports.
  EXPECT_EQ(progress.size(), 2 + (total + 1023) / 1024);
}

// Only 200 succeeds. Other codes are returned as they are, with the reply's reason phrase as error
// text; even 201 is a failure, and a code that does not parse gives kStatusNotANumber.
TEST_F(HTTPUploadTest, AnyReplyButTwoHundredIsAFailure) {
  struct Case {
    std::string reply;
    int32_t result;
    const char* error_text;
  } cases[] = {
      {HTTPReplyText("302 Found", "", "Location: elsewhere.php\r\n"), 302, "Found"},
      {HTTPReplyText("404 Not Found", ""), 404, "Not Found"},
      {HTTPReplyText("201 Created", ""), 201, "Created"},
      {HTTPReplyText("2x0 Odd", ""), kStatusNotANumber, "Odd"},
  };
  for (const Case& c : cases) {
    // Each case gets a server of its own, with just the one reply to give.
    THTTPFake server({c.reply});
    std::string error_text;
    EXPECT_EQ(HTTPUploadFiles(Target(server.Port()), files_, {}, {}, {}, error_text), c.result) << c.reply;
    EXPECT_EQ(error_text, c.error_text);
    // One request also for the 302 case shows that the redirect is not followed.
    EXPECT_EQ(server.Requests().size(), 1u);
  }
}

TEST_F(HTTPUploadTest, TransferFailuresGiveTheirCodeAndText) {
  // Binding a socket and closing it at once yields a port number on which nothing listens, so the
  // connection is refused.
  uint16_t port = 0;
  ::close(testing::BoundLoopbackSocket(SOCK_STREAM, port));
  std::string error_text;
  EXPECT_EQ(HTTPUploadFiles(Target(port), files_, {}, {}, {}, error_text), kNetErrorCannotConnect);
  EXPECT_EQ(error_text, "The attempt to connect to the server failed.");
}

}  // namespace
}  // namespace qm::crashreport
