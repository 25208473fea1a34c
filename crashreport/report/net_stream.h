// TStreamConnection: a TCP connection for the library's HTTP and FTP
// transfers, optionally secured by TLS, with a buffer for reading replies. Failures are given as the
// transfer error codes of http_errors.h; every wait is bounded by the
// connection's time-out, and the descriptor is closed with the object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crashreport/report/http_tls.h"

namespace qm::crashreport {

class TStreamConnection {
 public:
  explicit TStreamConnection(uint32_t TimeoutMs) : FTimeoutMs(TimeoutMs) {}
  ~TStreamConnection();
  TStreamConnection(const TStreamConnection&) = delete;
  TStreamConnection& operator=(const TStreamConnection&) = delete;

  // Resolves Host and connects: 0 or a transfer error code.
  int32_t Open(const std::string& Host, uint16_t Port);
  // Connects to an address already resolved (network order).
  int32_t OpenAddress(uint32_t Address, uint16_t Port);
  // The address connected to (network order), 0 before Open.
  uint32_t Address() const { return FAddress; }
  // Closes the connection now (also done by the destructor).
  void Close();
  // Secures the connection for HostName (see http_tls.h): 0 or an error code.
  int32_t StartTLS(const std::string& HostName, const std::string& CAFile);

  int32_t SendAll(std::string_view Data);

  // The bytes received and not yet taken.
  std::string& Buffer() { return FBuffer; }
  // Reads more into the buffer; false at the end of the stream or on an
  // error, which Error() then gives.
  bool Fill();
  // Fills until Marker is in the buffer; false when the stream ends, an
  // error occurs or more than Limit bytes arrive without it.
  bool FillUntil(std::string_view Marker, size_t Limit);
  int32_t Error() const { return FError; }

 private:
  uint32_t FTimeoutMs;
  int FSocket = -1;
  uint32_t FAddress = 0;
  std::string FBuffer;
  bool FAtEnd = false;
  int32_t FError = 0;
  TTLSChannel FTLS;
};

}  // namespace qm::crashreport
