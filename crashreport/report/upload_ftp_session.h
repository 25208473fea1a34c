// TFTPSession: the small FTP client behind the report upload: log in, binary
// mode, and storing files through passive data connections. The data
// connection always goes to the server of the control connection, whatever
// address the server's passive reply names. A refusal by the server is
// kNetErrorExtended with the server's reply in LastResponse().
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "crashreport/report/net_stream.h"

namespace qm::crashreport {

class TFTPSession {
 public:
  explicit TFTPSession(uint32_t TimeoutMs) : FTimeoutMs(TimeoutMs), FControl(TimeoutMs) {}

  // Connects and reads the greeting.
  int32_t Connect(const std::string& Host, uint16_t Port);
  // USER and, when asked for, PASS; an empty user logs in as "anonymous".
  int32_t Login(const std::string& User, const std::string& Password);
  int32_t SetBinaryMode();
  // Stores Bytes as RemoteName in blocks of BlockSize, telling OnBlock the
  // index of each block sent.
  int32_t Store(const std::string& RemoteName, const std::string& Bytes, size_t BlockSize,
                const std::function<void(size_t Block)>& OnBlock);
  // Says goodbye; failures do not matter any more.
  void Quit();

  const std::string& LastResponse() const { return FLastResponse; }

 private:
  // Sends a command line and reads the reply: 0 when its code is one of
  // Accepted.
  int32_t Command(const std::string& Line, std::initializer_list<int> Accepted);
  // Reads one reply, multi-line ones whole; its code in Code.
  int32_t ReadReply(int& Code);
  int32_t Expect(std::initializer_list<int> Accepted);
  // Asks for a passive data port.
  int32_t PassivePort(uint16_t& Port);

  uint32_t FTimeoutMs;
  TStreamConnection FControl;
  std::string FLastResponse;
};

}  // namespace qm::crashreport
