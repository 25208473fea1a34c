// One HTTP/1.1 request and its reply over a plain TCP connection: the
// transport under the crash-report library's web forms and uploads. It
// follows no redirects and keeps no cache or cookies; the callers decide
// what a reply means. Every wait is bounded by the exchange's time-out,
// and the reply's size is bounded too.
//
// Secure (https) exchanges run over TLS with the server's certificate
// checked (http_tls.h); through a proxy they are tunnelled with CONNECT.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::crashreport {

struct THTTPExchange {
  std::string Host;
  uint16_t Port = 80;
  bool Secure = false;
  std::string Method = "GET";
  std::string Target = "/";           // the path and query of the request line
  std::vector<std::string> Headers;   // "Name: value" lines beyond the standard ones
  std::string Body;
  // The only certificate authorities trusted for a secure exchange; the
  // system's when empty.
  std::string CAFile;
  // An HTTP proxy, used when ProxyHost is not empty.
  std::string ProxyHost;
  uint16_t ProxyPort = 8080;
  std::string ProxyUser;
  std::string ProxyPassword;

  uint32_t TimeoutMs = 30000;
  size_t WriteBlock = 4096;
  // Once the connection stands, before anything is sent.
  std::function<void()> OnConnected;
  // After each block of the body: its index from 0 and the body bytes sent.
  std::function<void(size_t Block, size_t Sent)> OnBlockWritten;
  // After the whole request has gone out.
  std::function<void()> OnRequestSent;
  // After each read of the reply body: the bytes read so far and the
  // announced length (0 when none was announced).
  std::function<void(size_t Read, size_t Announced)> OnBodyRead;
};

struct THTTPReply {
  std::string StatusCode;  // the code as the status line writes it
  std::string StatusText;
  std::string RawHeaders;  // status line and header lines, each ended by CR LF, then CR LF
  std::string Body;

  // The value of the first header of that name (any case), trimmed; empty
  // when there is none.
  std::string HeaderValue(const std::string& Name) const;
};

inline constexpr size_t kMaxReplyHeaderBytes = 64 * 1024;
inline constexpr size_t kMaxReplyBodyBytes = 64 * 1024 * 1024;

// Sends the request and reads the reply: 0, or one of the kNetError codes.
int32_t PerformHTTPExchange(const THTTPExchange& Exchange, THTTPReply& Reply);

}  // namespace qm::crashreport
