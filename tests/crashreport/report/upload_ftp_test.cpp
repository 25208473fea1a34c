// The FTP upload against a loopback FTP fake: the dialogue, the files that
// arrive, remote names and refusals.
#include "crashreport/report/upload_ftp.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "crashreport/report/http_errors.h"
#include "net_loopback_servers.h"

namespace qm::crashreport {
namespace {

using testing::TLoopbackTCPServer;
using testing::TServerConnection;

// Plays an FTP server on one control connection: answers the login, TYPE
// and PASV, and keeps what each STOR delivers. PASS is answered with
// pass_reply.
class TFTPFake {
 public:
  // pass_reply is sent as it stands, so a caller has to include the closing line break, as the
  // default does.
  explicit TFTPFake(std::string pass_reply = "230 Logged in.\r\n")
      : pass_reply_(std::move(pass_reply)), server_([this](TServerConnection& c, int) { Serve(c); }) {}
  uint16_t Port() const { return server_.Port(); }
  // Joins the server before handing out the text, so the dialogue is read only after Serve has
  // finished adding to it.
  const std::string& Transcript() {
    server_.Join();
    return transcript_;
  }
  const std::vector<std::pair<std::string, std::string>>& Stored() {
    server_.Join();
    return stored_;
  }

 private:
  void Serve(TServerConnection& c) {
    // A greeting of two lines: the dash after 220 marks a reply that goes on, the space marks its
    // last line. The client has to read both before it takes a later line for the answer to USER.
    c.Write("220-Welcome\r\n220 ready\r\n");
    int data_listener = -1;
    for (;;) {
      std::string line = c.ReadLine();
      // ReadLine keeps the line end, which the transcript and the STOR arithmetic rely on, so an
      // empty string is not a blank line but the end of the input.
      if (line.empty()) break;
      transcript_ += line;
      // Stops at a space or a carriage return, so "TYPE I\r\n" gives TYPE and "PASV\r\n", which
      // has no argument, gives PASV.
      std::string command = line.substr(0, line.find_first_of(" \r"));
      if (command == "USER") {
        c.Write("331 Password please.\r\n");
      } else if (command == "PASS") {
        c.Write(pass_reply_);
      } else if (command == "TYPE") {
        c.Write("200 Binary.\r\n");
      } else if (command == "PASV") {
        uint16_t port = 0;
        // Each PASV opens a new listener and gets its port back through the reference; the next
        // STOR accepts on it and then closes it.
        data_listener = testing::BoundLoopbackSocket(SOCK_STREAM, port);
        ::listen(data_listener, 1);
        // An address other than the server's own must not be used.
        c.Write("227 Entering Passive Mode (10,9,8,7," + std::to_string(port / 256) + "," +
                std::to_string(port % 256) + ").\r\n");
      } else if (command == "STOR") {
        // Waits for the data connection before accepting, so a stop signal can end the wait. The
        // 150 goes out only afterwards: a client that held back its data connection until the 150
        // would get no further.
        int data = testing::WaitForInput(data_listener, c.StopSignal()) ? ::accept(data_listener, nullptr, nullptr) : -1;
        c.Write("150 Sending.\r\n");
        TServerConnection incoming(data, c.StopSignal());
        // Takes the name out of the line by dropping the five characters of "STOR " and the two of
        // the line end: "STOR upload/Empty.log\r\n" has 23 characters, which leaves 16. The data
        // runs until the client closes its data connection, and 226 follows only then.
        stored_.emplace_back(line.substr(5, line.size() - 7), incoming.ReadToEnd());
        ::close(data);
        ::close(data_listener);
        c.Write("226 Done.\r\n");
      } else if (command == "QUIT") {
        c.Write("221 Bye.\r\n");
        break;
      } else {
        c.Write("502 Not here.\r\n");
      }
    }
  }
  std::string pass_reply_;
  std::string transcript_;
  std::vector<std::pair<std::string, std::string>> stored_;
  // Declared last, so it is built after the members Serve uses and destroyed before them.
  TLoopbackTCPServer server_;
};

class FTPUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crnet_ftp_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The second path is never created; it stands for a report file that does not exist at upload
    // time.
    files_ = {folder_ + "/report.txt", folder_ + "/missing.png", folder_ + "/empty.log"};
    // 2100 bytes take three blocks of 1024, the last one only partly filled.
    std::ofstream(files_[0], std::ios::binary) << std::string(2100, 'r');
    std::ofstream(files_[2], std::ios::binary);
  }
  void TearDown() override {
    // Removing the missing file merely fails, and the result is ignored. The folder must be empty
    // before rmdir can delete it.
    for (const std::string& file : files_) std::remove(file.c_str());
    ::rmdir(folder_.c_str());
  }
  TFTPUploadTarget Target(uint16_t port, const std::string& path) const {
    TFTPUploadTarget target;
    target.Host = "127.0.0.1";
    target.Port = port;
    target.Path = path;
    target.User = "dev";
    target.Password = "pw";
    target.TimeoutMs = testing::kClientTimeoutMs;
    return target;
  }
  std::string folder_;
  std::vector<std::string> files_;
};

TEST_F(FTPUploadTest, ExistingFilesAreStoredInTheFolder) {
  TFTPFake server;
  std::vector<uint32_t> sending;
  uint32_t total_seen = 0;
  // Starts with old text to show that a successful upload clears it.
  std::string error_text = "stale";
  int32_t result = FTPUploadFiles(
      Target(server.Port(), "upload"), files_, {"/some/where/Report.txt", "Shot.png", "Empty.log"},
      [&](TUploadProgressKind kind, uint32_t total, uint32_t done) {
        total_seen = total;
        if (kind == TUploadProgressKind::kSending) sending.push_back(done);
      },
      error_text);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(error_text, "");
  // The missing file gets neither PASV nor STOR, yet the names keep their positions: the third
  // file still goes out as Empty.log. Login and TYPE happen once, PASV once for each stored file.
  EXPECT_EQ(server.Transcript(),
            "USER dev\r\nPASS pw\r\nTYPE I\r\nPASV\r\nSTOR upload/Report.txt\r\nPASV\r\nSTOR upload/Empty.log\r\n"
            "QUIT\r\n");
  EXPECT_EQ(server.Stored(), (std::vector<std::pair<std::string, std::string>>{
                                 {"upload/Report.txt", std::string(2100, 'r')}, {"upload/Empty.log", ""}}));
  EXPECT_EQ(total_seen, 2100u);
  // Progress advances by whole blocks, so the third report says 3072 although the total is 2100.
  // The empty file adds no report.
  EXPECT_EQ(sending, (std::vector<uint32_t>{1024, 2048, 3072}));
}

TEST_F(FTPUploadTest, RemoteNamesJoinFolderAndUploadName) {
  // An upload name loses its directories; without a folder nothing is put in front of it, and a
  // folder that already ends in a slash gets no second one.
  EXPECT_EQ(FTPRemoteName("", "/tmp/x/Report.zip"), "Report.zip");
  EXPECT_EQ(FTPRemoteName("upload", "Report.zip"), "upload/Report.zip");
  EXPECT_EQ(FTPRemoteName("upload/", "Report.zip"), "upload/Report.zip");
}

TEST_F(FTPUploadTest, RefusedLoginGivesTheServersReply) {
  TFTPFake server("530 Login incorrect.\r\n");
  std::string error_text;
  // No upload names and no progress handler are given, so the upload has to cope with both being
  // empty. The reply comes back as the error text without its line end.
  EXPECT_EQ(FTPUploadFiles(Target(server.Port(), ""), files_, {}, {}, error_text), kNetErrorExtended);
  EXPECT_EQ(error_text, "530 Login incorrect.");
  EXPECT_EQ(server.Transcript(), "USER dev\r\nPASS pw\r\nQUIT\r\n");
}

TEST_F(FTPUploadTest, NamesWithLineBreaksAreNotSent) {
  TFTPFake server;
  std::string error_text;
  // The line break in the folder would turn the rest into a DELE command of its own on the control
  // connection, so the name is refused as an invalid URL.
  EXPECT_EQ(FTPUploadFiles(Target(server.Port(), "up\r\nDELE x"), files_, {}, {}, error_text),
            kNetErrorInvalidURL);
  EXPECT_EQ(server.Transcript().find("DELE"), std::string::npos);
  // An empty file list counts as success, even though Transcript has already joined the server.
  EXPECT_EQ(FTPUploadFiles(Target(server.Port(), ""), {}, {}, {}, error_text), 0);
}

}  // namespace
}  // namespace qm::crashreport
