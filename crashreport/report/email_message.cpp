// Building the e-mail message (see email_message.h).
#include "crashreport/report/email_message.h"

#include <algorithm>
#include <cctype>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/base64.h"
#include "crashreport/report/http_multipart.h"

namespace qm::crashreport {

namespace {

// Turns a report and its files into the text an SMTP client sends after DATA, and prepares
// addresses and mailto text. AllAttachmentParts joins one part per readable file; the caller puts
// the result into the message, and SMTPDataText sets it between the report text and the closing
// boundary. Dot stuffing comes last, over headers and body together. EnvelopeAddress depends on
// the exact quote, space and bracket that SMTPFromText writes, so the two must change together.
constexpr size_t kBase64Line = 80;
const std::string kMailLineEnd = "\r\n";
const std::string kIndent(8, ' ');

// The cast matters where char is signed: bytes from 0x80 up would be negative there and the
// comparison would never hold.
bool HasHighBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Only the text from the last dot counts, in any letter case; a name without a dot gets the
// general type.
std::string ContentTypeOf(const std::string& upload_name) {
  size_t dot = upload_name.rfind('.');
  bool png = dot != std::string::npos && UpperCaseAscii(upload_name.substr(dot)) == ".PNG";
  return png ? "image/png" : "application/octet-stream";
}

}  // namespace

// Empty pieces are dropped after trimming, so "a; ,b" gives "a" and "b", and an empty text gives
// an empty list.
std::vector<std::string> SplitRecipients(const std::string& Recipients) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = Recipients.find_first_of(",;", start);
    std::string piece = Trim(Recipients.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!piece.empty()) pieces.push_back(piece);
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

// A quote or "<" means the sender is already written with a display name and is kept; a bare
// address is wrapped with the default name.
std::string SMTPFromText(const std::string& From, const std::string& DefaultSenderName) {
  if (From.find('"') != std::string::npos || From.find('<') != std::string::npos) return FlattenControlChars(From);
  return "\"" + DefaultSenderName + "\" <" + FlattenControlChars(From) + ">";
}

// Skips the three marker characters and leaves out the last one, the closing bracket. In "Support"
// <box>, 15 characters long, the marker is at 8, the address starts at 11 and 15 - 1 - 11 = 3
// characters give box. Text without the marker is returned whole.
std::string EnvelopeAddress(const std::string& FromText) {
  size_t at = FromText.find("\" <");
  if (at == std::string::npos) return FromText;
  size_t start = at + 3;
  return start < FromText.size() ? FromText.substr(start, FromText.size() - 1 - start) : std::string();
}

std::string FileAsBase64Lines(const std::string& Bytes) {
  std::string encoded = Base64EncodeString(Bytes);
  std::string lines;
  for (size_t start = 0; start < encoded.size(); start += kBase64Line) {
    size_t count = std::min(kBase64Line, encoded.size() - start);
    lines.append(encoded, start, count);
    // Only full lines get a break: 150 bytes encode to 200 characters, giving lines of 80, 80 and
    // 40, the last without a break. AttachmentMIMEPart adds the final one.
    if (count == kBase64Line) lines += kMailLineEnd;
  }
  return lines;
}

std::string AttachmentMIMEPart(const std::string& File, const std::string& UploadName) {
  std::string bytes;
  // A file that cannot be read adds nothing, so the message can still go out with the others.
  if (File.empty() || !ReadFileBytes(File, bytes)) return {};
  return kMailLineEnd + "--" + kMIMEBoundary + kMailLineEnd + "Content-Type: " + ContentTypeOf(UploadName) + ";" + kMailLineEnd + kIndent +
         "name=\"" + UploadName + "\"" + kMailLineEnd + "Content-Transfer-Encoding: base64" + kMailLineEnd +
         "Content-Disposition: attachment;" + kMailLineEnd + kIndent + "filename=\"" + UploadName + "\"" + kMailLineEnd + kMailLineEnd +
         FileAsBase64Lines(bytes) + kMailLineEnd;
}

std::string AllAttachmentParts(const std::vector<std::string>& FileList, const std::vector<std::string>& Files,
                               const std::function<std::string(const std::string& File)>& UploadFileName) {
  std::string parts;
  for (const auto* names : {&FileList, &Files})
    for (const std::string& file : *names)
      parts += AttachmentMIMEPart(file, UploadFileName ? UploadFileName(file) : FileNameOfPath(file));
  return parts;
}

std::string SMTPDataText(const TMailMessage& Message) {
  // Only the report text decides this, because the attachments are base64 and so plain ASCII.
  bool eight_bit = HasHighBytes(Message.Text);
  std::string text = "Date: " + Message.Date + kMailLineEnd + "From: " + Message.FromText + kMailLineEnd +
                     "Subject: " + FlattenControlChars(Message.Subject) + kMailLineEnd + "To: <" +
                     FlattenControlChars(Message.To) + ">" + kMailLineEnd + "Content-Type: multipart/mixed; boundary=\"" +
                     kMIMEBoundary + "\";" + kMailLineEnd + "MIME-Version: 1.0" + kMailLineEnd + "Message-ID: <" +
                     std::to_string(Message.Tick) + "@" + kMessageIDDomain + ">" + kMailLineEnd + kMailLineEnd +
                     "This is a multi-part message in MIME format" + kMailLineEnd + kMailLineEnd + "--" + kMIMEBoundary + kMailLineEnd +
                     (eight_bit ? "Content-Type: text/plain; charset=UTF-8" : "Content-Type: text/plain") + kMailLineEnd +
                     (eight_bit ? "Content-Transfer-Encoding: 8bit" : "Content-Transfer-Encoding: 7bit") + kMailLineEnd +
                     kMailLineEnd + Message.Text + kMailLineEnd + Message.AttachmentParts + "--" + kMIMEBoundary + "--" + kMailLineEnd;
  // The ending dot is added after the stuffing, which would otherwise double it. The text ends
  // with a line break, so the dot stands alone on its line as SMTP requires.
  return DotStuffed(text) + "." + kMailLineEnd;
}

// Doubles a dot at the start of the text or after a line feed, which the receiving server undoes:
// ".a" becomes "..a", while "a.b" stays. Without it a line holding a single dot would end the
// message early.
std::string DotStuffed(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '.' && (i == 0 || Text[i - 1] == '\n')) result += '.';
    result += Text[i];
  }
  return result;
}

std::string MailtoEscape(const std::string& Text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (char c : Text) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes of UTF-8 characters pass through unescaped, as do ASCII letters, digits and "-".
    // Everything else becomes "%" and two hex digits: a space, 0x20, gives %20.
    if (byte >= 0x80 || byte == '-' || (byte < 0x80 && std::isalnum(byte))) {
      result += c;
    } else {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    }
  }
  return result;
}

}  // namespace qm::crashreport
