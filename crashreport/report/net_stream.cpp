// TCP connections for HTTP and FTP transfers (see net_stream.h).
#include "crashreport/report/net_stream.h"

#include <cerrno>

#include "crashreport/report/http_errors.h"
#include "crashreport/report/net_posix.h"

namespace qm::crashreport {

TStreamConnection::~TStreamConnection() { Close(); }

void TStreamConnection::Close() {
  // TLS is stopped while the descriptor it was started on is still open. Setting FSocket to -1
  // afterwards makes a second Close, such as the destructor's, leave the descriptor alone.
  FTLS.Stop();
  if (FSocket >= 0) netos::CloseSocket(FSocket);
  FSocket = -1;
}

int32_t TStreamConnection::Open(const std::string& Host, uint16_t Port) {
  uint32_t address = netos::ResolveIPv4(Host);
  if (address == 0) return kNetErrorNameNotResolved;
  return OpenAddress(address, Port);
}

int32_t TStreamConnection::OpenAddress(uint32_t Address, uint16_t Port) {
  // Drops an earlier connection first; otherwise its descriptor would be lost when FSocket is
  // overwritten.
  Close();
  FAddress = Address;
  FSocket = netos::OpenIPv4Socket(true);
  if (FSocket < 0) return kNetErrorOutOfHandles;
  int code = netos::ConnectWithin(FSocket, Address, Port, FTimeoutMs);
  if (code == ETIMEDOUT) return kNetErrorTimeout;
  return code == 0 ? 0 : kNetErrorCannotConnect;
}

int32_t TStreamConnection::StartTLS(const std::string& HostName, const std::string& CAFile) {
  return FTLS.Start(FSocket, HostName, CAFile);
}

int32_t TStreamConnection::SendAll(std::string_view Data) {
  while (!Data.empty()) {
    if (FTLS.Active()) {
      int32_t error = 0;
      long sent = FTLS.Write(Data.data(), Data.size(), error);
      if (sent < 0) return error;
      Data.remove_prefix(static_cast<size_t>(sent));
      continue;
    }
    long sent = netos::SendSome(FSocket, Data.data(), Data.size());
    if (sent < 0) {
      if (errno == EINTR) continue;
      return netos::IsWouldBlock(errno) ? kNetErrorTimeout : kNetErrorConnectionAborted;
    }
    Data.remove_prefix(static_cast<size_t>(sent));
  }
  return 0;
}

bool TStreamConnection::Fill() {
  if (FAtEnd || FSocket < 0) return false;
  // The TLS channel may already hold bytes taken off the socket. Polling could then wait for data
  // that has already arrived, so the wait is skipped.
  if (!FTLS.HasBuffered() && netos::WaitReadable(FSocket, FTimeoutMs) != netos::TWaitResult::kReadable) {
    FError = kNetErrorTimeout;
    return false;
  }
  char chunk[4096];
  // This value is reported for a failed plain receive, which has no error parameter of its own.
  int32_t error = kNetErrorConnectionReset;
  long got = FTLS.Active() ? FTLS.Read(chunk, sizeof chunk, error) : netos::ReceiveSome(FSocket, chunk, sizeof chunk);
  if (got < 0) {
    FError = error;
    return false;
  }
  if (got == 0) {
    FAtEnd = true;
    return false;
  }
  FBuffer.append(chunk, static_cast<size_t>(got));
  return true;
}

bool TStreamConnection::FillUntil(std::string_view Marker, size_t Limit) {
  // Searches the whole buffer again after each read, so a marker split between two reads is found.
  // The size is tested before reading: with Limit 8192, a buffer of exactly 8192 bytes still gets
  // one more chunk of up to 4096.
  while (FBuffer.find(Marker) == std::string::npos) {
    if (FBuffer.size() > Limit || !Fill()) return false;
  }
  return true;
}

}  // namespace qm::crashreport
