// The e-mail the crash-report library sends: a MIME message of a text part
// and one base64 part per attached file, the From text and envelope sender
// built from the options, the recipients list, and the escaping of a
// "mailto:" URL.
//
// The DATA text is made safe for SMTP: every line that begins with "." gets
// a second one, so that no line of a report can end the message early and
// have the rest read as commands. A text part that holds bytes above 127 is
// declared as 8-bit UTF-8 rather than 7-bit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::crashreport {

inline constexpr const char* kMIMEBoundary = "=_xcjvnxkbhvfkxzhfdbvzldjhfv";
// The domain part of every Message-ID: a name reserved never to exist.
inline constexpr const char* kMessageIDDomain = "crashreport.invalid";

// The pieces of "," and ";" separated Recipients, trimmed, empty ones dropped.
std::vector<std::string> SplitRecipients(const std::string& Recipients);

// The From text: From itself (control characters flattened) when it holds a
// double quote or "<", else "\"<DefaultSenderName>\" <From>".
std::string SMTPFromText(const std::string& From, const std::string& DefaultSenderName);
// The envelope sender: what follows the first "\" <" of the From text up
// to its last character, or the whole From text.
std::string EnvelopeAddress(const std::string& FromText);

// The base64 text of Bytes in lines of 80 characters; each full line is
// followed by CR LF, a last shorter one is not.
std::string FileAsBase64Lines(const std::string& Bytes);
// The MIME part of one file under UploadName; empty when the file is
// missing or its name is empty.
std::string AttachmentMIMEPart(const std::string& File, const std::string& UploadName);
// The parts of FileList's files, then of Files', joined.
std::string AllAttachmentParts(const std::vector<std::string>& FileList, const std::vector<std::string>& Files,
                               const std::function<std::string(const std::string& File)>& UploadFileName);

struct TMailMessage {
  std::string Date;  // already in the e-mail date form
  std::string FromText;
  std::string Subject;
  std::string To;
  uint64_t Tick = 0;  // for the Message-ID
  std::string Text;
  std::string AttachmentParts;
};
// The whole text of the DATA command, ending with the line ".".
std::string SMTPDataText(const TMailMessage& Message);

// Every line that begins with "." gets a second one.
std::string DotStuffed(const std::string& Text);

// Keeps "-", digits, ASCII letters and bytes from 0x80 up; writes every
// other byte as "%" and two upper-case hexadecimal digits.
std::string MailtoEscape(const std::string& Text);

}  // namespace qm::crashreport
