// TCrashClientSocket: connection, chunked sending, replies ended by silence,
// and the error texts with the conversation logs (see net_client_socket.h).
#include "crashreport/report/net_client_socket.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/net_errors.h"
#include "crashreport/report/net_posix.h"

namespace qm::crashreport {

namespace {

std::string DottedAddress(uint32_t network_order) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&network_order);
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) +
         "." + std::to_string(bytes[3]);
}

}  // namespace

TCrashClientSocket::TCrashClientSocket(std::string Host, uint16_t Port, bool TCP, uint32_t Timeout)
    : FHost(std::move(Host)),
      FPort(Port),
      FType(TCP ? kStreamType : kDatagramType),
      FTimeout(Timeout) {}

TCrashClientSocket::~TCrashClientSocket() {
  // A destructor must not throw: a failing close only gives the descriptor up.
  if (FConnected) ReleaseDescriptor();
}

uint32_t TCrashClientSocket::ResolveHost() const { return netos::ResolveIPv4(FHost); }

void TCrashClientSocket::Open() {
  if (FConnected) return;
  FSocket = netos::OpenIPv4Socket(FType == kStreamType);
  if (FSocket < 0) RaiseError("Invalid socket: " + Quoted(netos::SystemErrorText(errno)) + ".");
  FAddress = ResolveHost();
  if (FAddress == 0) {
    ReleaseDescriptor();
    throw ECrashSocketError("Unable to resolve host " + Quoted(FHost) + ".");
  }
  int code = netos::ConnectWithin(FSocket, FAddress, FPort, FTimeout);
  if (code != 0) {
    ReleaseDescriptor();
    RaiseError("Connection error: " + Quoted(netos::SystemErrorText(code)));
  }
  FConnected = true;
  FLog = "Connected to " + DottedAddress(FAddress) + " port " + std::to_string(FPort) + "\r\n";
  FErrorLog.clear();
}

void TCrashClientSocket::Close() {
  int code = FSocket >= 0 ? netos::CloseSocket(FSocket) : 0;
  FSocket = -1;
  if (code != 0) {
    FConnected = false;
    RaiseError("Cannot close the socket: " + Quoted(netos::SystemErrorText(code)));
  }
  FAddress = 0;
  FConnected = false;
  FLog.clear();
  FErrorLog.clear();
}

void TCrashClientSocket::ReleaseDescriptor() {
  if (FSocket >= 0) netos::CloseSocket(FSocket);
  FSocket = -1;
  FConnected = false;
}

void TCrashClientSocket::FailedTransfer(int code, const char* call) {
  if (netos::IsWouldBlock(code)) return;
  ReleaseDescriptor();
  if (code != 0)
    RaiseError(std::string("Error into ") + Quoted(call) + ": " + Quoted(netos::SystemErrorText(code)));
}

long TCrashClientSocket::SendBuffer(const char* Data, size_t Count) {
  if (!FConnected) return 0;
  long sent = netos::SendSome(FSocket, Data, Count);
  if (sent < 0) FailedTransfer(errno, "send");
  FErrorLog.clear();
  return sent;
}

long TCrashClientSocket::ReceiveBuffer(char* Buffer, long Count) {
  if (!FConnected) return 0;
  long received = Count < 0 ? netos::BytesWaiting(FSocket)
                            : netos::ReceiveSome(FSocket, Buffer, static_cast<size_t>(Count));
  if (received < 0) FailedTransfer(errno, "recv");
  return received;
}

int32_t TCrashClientSocket::SendText(const std::string& Text) {
  int32_t total = 0;
  for (size_t start = 0; start < Text.size(); start += kSendPiece) {
    size_t count = std::min(kSendPiece, Text.size() - start);
    total += static_cast<int32_t>(SendBuffer(Text.data() + start, count));
    if (FOnSent) FOnSent(*this, static_cast<int32_t>(start + count), static_cast<int32_t>(Text.size()));
  }
  return total;
}

bool TCrashClientSocket::IsReplyComplete(const std::string& Reply) const {
  return FType == kDatagramType && !Reply.empty();
}

std::string TCrashClientSocket::ReceiveText() {
  std::string result;
  for (;;) {
    long waiting = ReceiveBuffer(nullptr, -1);
    if (waiting <= 0) return result;
    std::string piece(static_cast<size_t>(waiting), '\0');
    long received = ReceiveBuffer(piece.data(), waiting);
    if (received <= 0) return result;
    piece.resize(static_cast<size_t>(received));
    result += piece;
    FLog += piece;
    FErrorLog += piece;
    if (IsReplyComplete(result)) return result;
    if (netos::WaitReadable(FSocket, kQuietMilliseconds) != netos::TWaitResult::kReadable) return result;
  }
}

std::string TCrashClientSocket::GetFullText() {
  if (!FConnected) return {};
  if (netos::WaitReadable(FSocket, FTimeout) != netos::TWaitResult::kReadable) return {};
  // Readable with nothing to read means the peer has closed the connection
  // (or, for a datagram, refused it): no reply will come, and the result is
  // empty at once rather than after the time-out.
  return ReceiveText();
}

std::string TCrashClientSocket::ReceiveFullText() {
  std::string text = GetFullText();
  if (text.empty()) RaiseError("Socket timeout.");
  return text;
}

void TCrashClientSocket::RaiseError(const std::string& Message) {
  std::string text;
  size_t log_at = FLog.empty() ? std::string::npos : Message.find(FLog);
  if (log_at == std::string::npos)
    text = Message + "\r\n\r\nError log:\r\n" + FErrorLog + "\r\n\r\nSocket log:\r\n" + FLog;
  else if (log_at == 0)
    text = "Error log:\r\n" + FErrorLog + "\r\n\r\nSocket log:\r\n" + Message;
  else
    text = Message + "\r\n\r\nError log:\r\n" + FErrorLog;
  text += "\r\n\r\nDestination: " + FHost + ":" + std::to_string(FPort);
  if (FOnError) FOnError(*this, -1, text);
  if (text.size() > kMaxErrorText) text = text.substr(0, kMaxErrorText) + "...";
  if (FQuietErrors) throw ECrashSocketSilentAbort();
  throw ECrashSocketError(text);
}

}  // namespace qm::crashreport
