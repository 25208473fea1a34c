// Building the e-mail: base64 lines, attachment parts, sender forms,
// recipients, dot-stuffing, the DATA text and mailto escaping.
#include "crashreport/report/email_message.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qm::crashreport {
namespace {

class EmailFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crnet_mail_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    for (const std::string& file : written_) std::remove(file.c_str());
    ::rmdir(folder_.c_str());
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
    return path;
  }
  std::string folder_;
  std::vector<std::string> written_;
};

TEST(EmailBase64Test, LinesOf80AndNoBreakAfterAShortLastLine) {
  std::string lines = FileAsBase64Lines(std::string(200, 'x'));
  ASSERT_EQ(lines.size(), 268u + 3 * 2);
  for (size_t line = 0; line < 3; ++line) EXPECT_EQ(lines.substr(line * 82 + 80, 2), "\r\n");
  EXPECT_EQ(lines.substr(246).size(), 28u);
  EXPECT_EQ(lines.substr(246).find('\r'), std::string::npos);
  std::string exact = FileAsBase64Lines(std::string(120, 'x'));
  ASSERT_EQ(exact.size(), 164u);
  EXPECT_EQ(exact.substr(80, 2), "\r\n");
  EXPECT_EQ(exact.substr(162), "\r\n");
  EXPECT_EQ(FileAsBase64Lines(""), "");
}

TEST_F(EmailFilesTest, AttachmentPartsNameTypeAndContent) {
  std::string shot = Write("shot.PnG", "png");
  std::string zip = Write("report.zip", "zip");
  EXPECT_EQ(AttachmentMIMEPart(shot, "host_shot.PnG"),
            "\r\n--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\nContent-Type: image/png;\r\n        name=\"host_shot.PnG\"\r\n"
            "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
            "        filename=\"host_shot.PnG\"\r\n\r\ncG5n\r\n");
  EXPECT_NE(AttachmentMIMEPart(zip, "report.zip").find("Content-Type: application/octet-stream;"),
            std::string::npos);
  EXPECT_EQ(AttachmentMIMEPart(folder_ + "/missing.txt", "missing.txt"), "");
  EXPECT_EQ(AttachmentMIMEPart("", "x"), "");
  std::string all = AllAttachmentParts({zip, folder_ + "/missing.txt"}, {shot}, {});
  EXPECT_LT(all.find("filename=\"report.zip\""), all.find("filename=\"shot.PnG\""));
}

TEST(EmailAddressTest, SenderFormsAndRecipients) {
  struct Case {
    const char *from, *from_text, *envelope;
  } cases[] = {
      {"\"Crash Desk\" <crash@example.org>", "\"Crash Desk\" <crash@example.org>", "crash@example.org"},
      {"crash@example.org", "\"Dev Team\" <crash@example.org>", "crash@example.org"},
      {"<crash@example.org>", "<crash@example.org>", "<crash@example.org>"},
      {"a@b\r\nRCPT TO:<x@y>", "a@b RCPT TO:<x@y>", "a@b RCPT TO:<x@y>"},
  };
  for (const Case& c : cases) {
    std::string from_text = SMTPFromText(c.from, "Dev Team");
    EXPECT_EQ(from_text, c.from_text);
    EXPECT_EQ(EnvelopeAddress(from_text), c.envelope);
  }
  EXPECT_EQ(SplitRecipients(" a@x.org ; b@y.org,,;c@z.org "),
            (std::vector<std::string>{"a@x.org", "b@y.org", "c@z.org"}));
  EXPECT_TRUE(SplitRecipients(" ; , ").empty());
}

TEST(EmailDataTest, LinesStartingWithADotAreDoubled) {
  struct Case {
    const char *text, *stuffed;
  } cases[] = {
      {".", ".."},
      {"a\r\n.\r\nb", "a\r\n..\r\nb"},
      {"a\r\n..x\r\n", "a\r\n...x\r\n"},
      {"no.dots.here", "no.dots.here"},
      {"a\n.b", "a\n..b"},
  };
  for (const Case& c : cases) EXPECT_EQ(DotStuffed(c.text), c.stuffed) << c.text;
}

TEST(EmailDataTest, DataTextHoldsHeadersTextAndEnd) {
  TMailMessage mail;
  mail.Date = "Sat, 12 Dec 2026 11:00:00 +0000";
  mail.FromText = "\"Dev\" <dev@example.org>";
  mail.Subject = "Crash\r\nin\tKeywords";
  mail.To = "user@example.org";
  mail.Tick = 1234;
  mail.Text = "Report follows\r\n.\r\nstill the report";
  std::string data = SMTPDataText(mail);
  EXPECT_EQ(data,
            "Date: Sat, 12 Dec 2026 11:00:00 +0000\r\n"
            "From: \"Dev\" <dev@example.org>\r\n"
            "Subject: Crash in Keywords\r\n"
            "To: <user@example.org>\r\n"
            "Content-Type: multipart/mixed; boundary=\"=_xcjvnxkbhvfkxzhfdbvzldjhfv\";\r\n"
            "MIME-Version: 1.0\r\n"
            "Message-ID: <1234@crashreport.invalid>\r\n"
            "\r\n"
            "This is a multi-part message in MIME format\r\n"
            "\r\n"
            "--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
            "Content-Type: text/plain\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n"
            "Report follows\r\n..\r\nstill the report\r\n"
            "--=_xcjvnxkbhvfkxzhfdbvzldjhfv--\r\n"
            ".\r\n");
  mail.Text = "caf\xC3\xA9";
  std::string eight_bit = SMTPDataText(mail);
  EXPECT_NE(eight_bit.find("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n"),
            std::string::npos);
}

TEST(MailtoTest, EscapingKeepsLettersDigitsHyphensAndHighBytes) {
  EXPECT_EQ(MailtoEscape("a b\r\n-Z9\xE9\xFF.&%"), "a%20b%0D%0A-Z9\xE9\xFF%2E%26%25");
}

}  // namespace
}  // namespace qm::crashreport
