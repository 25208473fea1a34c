// TCrashClientSMTP: greeting, reply codes and commands (see smtp_client.h).
#include "crashreport/report/smtp_client.h"

#include <algorithm>

namespace qm::crashreport {

namespace {

// Reads SMTP replies and compares their codes with those the caller accepts. Open and SendCommand
// both rely on GetText, which joins pieces until the reply is complete or no more text comes, then
// stores the code; an unaccepted code ends in RaiseError with the conversation log.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int64_t SMTPReplyCode(const std::string& Reply) {
  if (Reply.empty() || !IsDigit(Reply[0])) return -1;
  // Capping here keeps a long run of digits from overflowing, and the cap lies above 65535, the
  // largest value TSMTPCodes can hold.
  constexpr int64_t kBeyondAnyCode = 1000000;
  int64_t code = 0;
  for (size_t i = 0; i < Reply.size() && IsDigit(Reply[i]); ++i)
    code = std::min(kBeyondAnyCode, code * 10 + (Reply[i] - '0'));
  return code;
}

bool IsCompleteSMTPReply(const std::string& Reply) {
  if (Reply.size() < 2 || Reply.compare(Reply.size() - 2, 2, "\r\n") != 0) return false;
  size_t end = Reply.size() - 2;
  // Finds the line break before the closing one, so only the last line counts: "250-a" followed by
  // "250 ok" is complete, "250-a" alone is not.
  size_t start = Reply.rfind("\r\n", end == 0 ? 0 : end - 1);
  start = start == std::string::npos ? 0 : start + 2;
  if (end - start < 3) return false;
  for (size_t i = start; i < start + 3; ++i)
    if (!IsDigit(Reply[i])) return false;
  return end - start == 3 || Reply[start + 3] == ' ';
}

bool TCrashClientSMTP::IsReplyComplete(const std::string& Reply) const {
  return IsCompleteSMTPReply(Reply);
}

void TCrashClientSMTP::Open() {
  TCrashClientSocket::Open();
  if (!GetText({220})) RaiseError(FLog);
}

bool TCrashClientSMTP::GetText(TSMTPCodes Codes) {
  std::string reply = ReceiveFullText();
  while (!IsCompleteSMTPReply(reply)) {
    std::string more = GetFullText();
    if (more.empty()) break;
    reply += more;
  }
  FLastReplyCode = SMTPReplyCode(reply);
  return FLastReplyCode >= 0 && std::find(Codes.begin(), Codes.end(), FLastReplyCode) != Codes.end();
}

bool TCrashClientSMTP::SendCommand(const std::string& Command, TSMTPCodes Codes, const std::string& LoggedAs) {
  if (Command.empty()) return false;
  std::string line = Command;
  if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) line += "\r\n";
  bool accepted = false;
  // A partial send counts as a refusal and is not logged.
  if (SendText(line) == static_cast<int32_t>(line.size())) {
    FLog += LoggedAs.empty() ? line : LoggedAs + "\r\n";
    FErrorLog.clear();
    accepted = GetText(Codes);
  }
  if (!accepted) RaiseError(FLog);
  return true;
}

}  // namespace qm::crashreport
