// The FTP client of the report upload (see upload_ftp_session.h).
#include "crashreport/report/upload_ftp_session.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "crashreport/report/http_errors.h"

namespace qm::crashreport {

namespace {

// Speaks the client side of FTP over one control connection, opening a separate data connection
// for each stored file. Commands go out through Command, which waits for the reply with Expect and
// ReadReply, so command and reply stay in step. Each reply replaces FLastResponse, from which
// PassivePort reads its numbers and callers read the reason of a refusal. Connect comes first,
// then Login, then the transfers.
constexpr size_t kMaxReplyLine = 8192;

// A command ends at its line break, so a break inside a name or password would split it into two
// commands and put the replies out of step.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool StartsWithCode(std::string_view line) {
  return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

}  // namespace

int32_t TFTPSession::Connect(const std::string& Host, uint16_t Port) {
  if (int32_t error = FControl.Open(Host, Port)) return error;
  return Expect({220});
}

int32_t TFTPSession::Login(const std::string& User, const std::string& Password) {
  std::string user = User.empty() ? "anonymous" : User;
  if (HasLineBreak(user) || HasLineBreak(Password)) return kNetErrorInvalidURL;
  int code = 0;
  if (int32_t error = FControl.SendAll("USER " + user + "\r\n")) return error;
  if (int32_t error = ReadReply(code)) return error;
  // 230 means the user is logged in without a password, so PASS is not sent. 331 asks for one, and
  // any other code counts as a refusal.
  if (code == 230) return 0;
  if (code != 331) return kNetErrorExtended;
  return Command("PASS " + Password, {230, 202});
}

int32_t TFTPSession::SetBinaryMode() { return Command("TYPE I", {200}); }

int32_t TFTPSession::Store(const std::string& RemoteName, const std::string& Bytes, size_t BlockSize,
                           const std::function<void(size_t Block)>& OnBlock) {
  if (HasLineBreak(RemoteName)) return kNetErrorInvalidURL;
  uint16_t port = 0;
  if (int32_t error = PassivePort(port)) return error;
  TStreamConnection data(FTimeoutMs);
  if (int32_t error = data.OpenAddress(FControl.Address(), port)) return error;
  if (int32_t error = Command("STOR " + RemoteName, {125, 150})) return error;
  // At least 1, since a block size of 0 would never advance the loop. Ten bytes in blocks of 4 go
  // out as 4, 4 and 2, with block indexes 0, 1 and 2.
  size_t block_size = std::max<size_t>(1, BlockSize);
  for (size_t start = 0, block = 0; start < Bytes.size(); start += block_size, ++block) {
    if (int32_t error = data.SendAll(std::string_view(Bytes).substr(start, block_size))) return error;
    if (OnBlock) OnBlock(block);
  }
  // Closing the data connection marks the end of the file. The server confirms the transfer after
  // that, so waiting for the reply first would stall.
  data.Close();
  return Expect({226, 250});
}

void TFTPSession::Quit() { Command("QUIT", {221}); }

int32_t TFTPSession::Command(const std::string& Line, std::initializer_list<int> Accepted) {
  if (int32_t error = FControl.SendAll(Line + "\r\n")) return error;
  return Expect(Accepted);
}

int32_t TFTPSession::Expect(std::initializer_list<int> Accepted) {
  int code = 0;
  if (int32_t error = ReadReply(code)) return error;
  return std::find(Accepted.begin(), Accepted.end(), code) != Accepted.end() ? 0 : kNetErrorExtended;
}

int32_t TFTPSession::ReadReply(int& Code) {
  std::string& buffer = FControl.Buffer();
  FLastResponse.clear();
  for (;;) {
    if (!FControl.FillUntil("\r\n", kMaxReplyLine))
      return FControl.Error() ? FControl.Error() : kNetErrorConnectionAborted;
    size_t end = buffer.find("\r\n");
    std::string line = buffer.substr(0, end);
    // Removes just the line read; bytes after it stay buffered for the next reply.
    buffer.erase(0, end + 2);
    FLastResponse += line + "\r\n";
    // The last line of a reply is its code followed by a blank (or nothing).
    if (StartsWithCode(line) && (line.size() == 3 || line[3] == ' ')) {
      Code = std::stoi(line.substr(0, 3));
      return 0;
    }
  }
}

// The port is the last two of six numbers: "(10,0,0,5,19,137)" gives 19 * 256 + 137 = 5001. The
// first four, the address, are checked but not used.
int32_t TFTPSession::PassivePort(uint16_t& Port) {
  if (int32_t error = Command("PASV", {227})) return error;
  size_t open = FLastResponse.find('(');
  if (open == std::string::npos) return kNetErrorInvalidServerResponse;
  int numbers[6] = {};
  size_t at = open + 1;
  for (int& number : numbers) {
    size_t digits = 0;
    number = 0;
    while (at < FLastResponse.size() && std::isdigit(static_cast<unsigned char>(FLastResponse[at])) && digits < 3) {
      number = number * 10 + (FLastResponse[at++] - '0');
      ++digits;
    }
    // Also catches a list that ends early, because the next number then finds no digits.
    if (digits == 0 || number > 255) return kNetErrorInvalidServerResponse;
    if (at < FLastResponse.size() && FLastResponse[at] == ',') ++at;
  }
  Port = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
  return Port == 0 ? kNetErrorInvalidServerResponse : 0;
}

}  // namespace qm::crashreport
