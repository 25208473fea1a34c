// TLS for the library's HTTPS transfers. The system's TLS library is loaded
// by name on first use (kTLSLibraryName), so that a machine without it
// still runs and only its HTTPS sending fails, with kNetErrorLibraryMissing.
//
// Certificates are always checked: the chain against the system's trusted
// authorities (or a given authority file) and the name against the host
// asked for. A report and its passwords never go to a server that could
// not prove who it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::crashreport {

inline constexpr const char* kTLSLibraryName = "libssl.so.3";

bool TLSLibraryAvailable();

class TTLSChannel {
 public:
  TTLSChannel() = default;
  ~TTLSChannel();
  TTLSChannel(const TTLSChannel&) = delete;
  TTLSChannel& operator=(const TTLSChannel&) = delete;

  // The handshake over the connected socket Socket for HostName; CAFile,
  // when not empty, names the only authorities trusted. 0, a transfer
  // error code, or kNetErrorLibraryMissing.
  int32_t Start(int Socket, const std::string& HostName, const std::string& CAFile);
  bool Active() const { return FSession != nullptr; }

  // As send and recv: the bytes moved, 0 at the end of the stream, or -1
  // with Error set to a transfer error code.
  long Write(const char* Data, size_t Count, int32_t& Error);
  long Read(char* Buffer, size_t Count, int32_t& Error);
  // Whether decrypted bytes are waiting, so that no wait on the socket is needed.
  bool HasBuffered() const;
  // Says goodbye to the peer and frees the session.
  void Stop();

 private:
  void* FContext = nullptr;
  void* FSession = nullptr;
};

}  // namespace qm::crashreport
