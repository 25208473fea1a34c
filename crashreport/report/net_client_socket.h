// TCrashClientSocket: the blocking IPv4 client socket (stream or datagram)
// over which the crash-report library speaks SMTP and DNS. It keeps a log
// of the conversation for error texts, sends in pieces of 1,024 bytes with
// progress, and takes a reply to be everything that arrives until one
// second passes without new bytes, unless the reply is known to be complete
// earlier (one datagram; for SMTP, see smtp_client.h).
//
// Every failure is thrown: ECrashSocketError with the text built by
// RaiseError (message, logs, destination), or ECrashSocketSilentAbort when
// QuietErrors is set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qm::crashreport {

class TCrashClientSocket;

// Told the full error text before the error is thrown; ErrorCode is always -1.
using TSocketErrorEvent =
    std::function<void(TCrashClientSocket& Sender, int32_t ErrorCode, const std::string& ErrorMsg)>;
// Progress of SendText: bytes handed to the sends so far, of the total.
using TSocketSendEvent =
    std::function<void(TCrashClientSocket& Sender, int32_t BytesSent, int32_t TotalBytes)>;

class TCrashClientSocket {
 public:
  static constexpr int32_t kStreamType = 1;
  static constexpr int32_t kDatagramType = 2;
  static constexpr size_t kSendPiece = 1024;
  static constexpr uint32_t kQuietMilliseconds = 1000;
  static constexpr size_t kMaxErrorText = 1024;

  TCrashClientSocket(std::string Host, uint16_t Port, bool TCP, uint32_t Timeout);
  virtual ~TCrashClientSocket();
  TCrashClientSocket(const TCrashClientSocket&) = delete;
  TCrashClientSocket& operator=(const TCrashClientSocket&) = delete;

  // Connects (a no-op while connected). An unknown host throws
  // ECrashSocketError "Unable to resolve host "<host>"." alone, even when
  // QuietErrors is set.
  virtual void Open();
  virtual void Close();

  // Sends Text in pieces of kSendPiece bytes; returns the sum of what the
  // sends returned.
  int32_t SendText(const std::string& Text);
  // What has arrived so far, possibly empty; see the file comment for where
  // a reply ends.
  std::string ReceiveText();
  // Waits up to the time-out for a reply; empty when none came or the peer
  // closed the connection.
  std::string GetFullText();
  // As GetFullText, but no reply is the error "Socket timeout.".
  std::string ReceiveFullText();

  bool Connected() const { return FConnected; }
  const std::string& Host() const { return FHost; }
  uint16_t Port() const { return FPort; }
  const std::string& Log() const { return FLog; }
  const std::string& ErrorLog() const { return FErrorLog; }

  bool QuietErrors() const { return FQuietErrors; }
  void SetQuietErrors(bool value) { FQuietErrors = value; }
  const TSocketErrorEvent& OnError() const { return FOnError; }
  void SetOnError(TSocketErrorEvent handler) { FOnError = std::move(handler); }
  const TSocketSendEvent& OnSent() const { return FOnSent; }
  void SetOnSent(TSocketSendEvent handler) { FOnSent = std::move(handler); }

  // The dotted IPv4 address of Host in network order, 0 when unknown.
  uint32_t ResolveHost() const;

  // Adds the logs and the destination to Message, tells OnError and throws.
  [[noreturn]] void RaiseError(const std::string& Message);

 protected:
  // Whether the text read so far is a whole reply, so that reading need not
  // wait for the quiet second. A datagram is whole by itself.
  virtual bool IsReplyComplete(const std::string& Reply) const;

  // What send returned (0 when not connected).
  long SendBuffer(const char* Data, size_t Count);
  // What recv returned (0 when not connected); with Count = -1 the number
  // of bytes waiting.
  long ReceiveBuffer(char* Buffer, long Count);

  std::string FLog;
  std::string FErrorLog;

 private:
  // Gives the descriptor back and marks the socket closed, keeping the logs
  // so that the error that follows can quote them.
  void ReleaseDescriptor();
  // Shared by SendBuffer and ReceiveBuffer after a call returned -1.
  void FailedTransfer(int code, const char* call);

  uint32_t FAddress = 0;  // network order
  std::string FHost;
  uint16_t FPort;
  int32_t FType;
  uint32_t FTimeout;
  bool FConnected = false;
  int FSocket = -1;
  TSocketErrorEvent FOnError;
  TSocketSendEvent FOnSent;
  bool FQuietErrors = false;
};

}  // namespace qm::crashreport
