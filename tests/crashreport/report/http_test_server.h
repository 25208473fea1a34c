// A loopback HTTP fake for the web tests: reads each request (head and a
// body of the announced length) and answers it with the reply the test
// gives for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net_loopback_servers.h"

namespace qm::crashreport::testing {

struct THTTPRequestSeen {
  std::string Head;  // request line and headers, up to the empty line
  std::string Body;
  std::string RequestLine() const { return Head.substr(0, Head.find("\r\n")); }
  bool HasHeader(const std::string& line) const { return Head.find("\r\n" + line + "\r\n") != std::string::npos; }
  bool HasHeaderNamed(const std::string& name) const { return Head.find("\r\n" + name + ":") != std::string::npos; }
};

inline THTTPRequestSeen ReadHTTPRequest(TServerConnection& connection) {
  THTTPRequestSeen seen;
  seen.Head = connection.ReadUntil("\r\n\r\n");
  size_t at = seen.Head.find("\r\nContent-Length: ");
  if (at != std::string::npos) seen.Body = connection.ReadCount(std::stoul(seen.Head.substr(at + 18)));
  return seen;
}

inline std::string HTTPReplyText(const std::string& status, const std::string& body,
                                 const std::string& headers = "") {
  return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Serves one reply per connection, in order, and keeps the requests.
class THTTPFake {
 public:
  explicit THTTPFake(std::vector<std::string> replies)
      : replies_(std::move(replies)),
        server_([this](TServerConnection& c, int index) {
          requests_.push_back(ReadHTTPRequest(c));
          c.Write(replies_[static_cast<size_t>(index)]);
        }, static_cast<int>(replies_.size())) {}
  uint16_t Port() const { return server_.Port(); }
  // Waits for the server to finish; then the requests can be read.
  const std::vector<THTTPRequestSeen>& Requests() {
    server_.Join();
    return requests_;
  }

 private:
  std::vector<std::string> replies_;
  std::vector<THTTPRequestSeen> requests_;
  TLoopbackTCPServer server_;
};

}  // namespace qm::crashreport::testing
