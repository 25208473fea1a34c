// HTTP/1.1 exchange over a TCP connection (see http_transport.h).
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/http_transport.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "crashreport/report/base64.h"
#include "crashreport/report/http_errors.h"
#include "crashreport/report/net_stream.h"

namespace qm::crashreport {

namespace {

// Performs one HTTP/1.1 request over a fresh connection and collects the reply.
// PerformHTTPExchange fixes the order: connect to the server or proxy, set up tunnel and TLS where
// needed, send head and body, then read headers and body. The reading functions share the
// connection's buffer and remove what they have used, so body bytes that arrive along with the
// headers are not lost. Network steps return 0 or a transfer error code, and the first such code
// ends the exchange. A redirect is handed back like any other reply.
uint16_t DefaultPort(const THTTPExchange& e) { return e.Secure ? 443 : 80; }

// The port appears only when it differs from the scheme's default: for a secure exchange with host
// "a", port 443 gives "a" and port 8443 gives "a:8443".
std::string Authority(const THTTPExchange& e) {
  return e.Host + (e.Port == DefaultPort(e) ? std::string() : ":" + std::to_string(e.Port));
}

std::string ProxyAuthorization(const THTTPExchange& e) {
  // With no login the result is empty rather than a bare header, so callers can append it without
  // a test of their own.
  if (e.ProxyUser.empty() && e.ProxyPassword.empty()) return {};
  return "Proxy-Authorization: Basic " + Base64EncodeString(e.ProxyUser + ":" + e.ProxyPassword) + "\r\n";
}

// A plain request through a proxy names the whole URL and carries the
// proxy's login; a tunnelled secure one is sent as to the server itself.
std::string RequestText(const THTTPExchange& e) {
  // An empty target becomes "/" and "a?b=1" becomes "/a?b=1", as the request line needs a path
  // that starts with a slash.
  std::string path = e.Target.empty() || e.Target[0] != '/' ? "/" + e.Target : e.Target;
  bool through_proxy = !e.ProxyHost.empty() && !e.Secure;
  std::string text =
      e.Method + " " + (through_proxy ? "http://" + Authority(e) + path : path) + " HTTP/1.1\r\n";
  text += "Host: " + Authority(e) + "\r\n";
  text += "User-Agent: CrashLog\r\nAccept: */*\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n";
  // Asks the server to close after the reply; ReadBody takes the end of the stream as the end of a
  // body sent without a length.
  text += "Connection: close\r\n";
  if (through_proxy) text += ProxyAuthorization(e);
  // The line end is added here, so the caller's headers must come without one; an extra one would
  // end the header block early.
  for (const std::string& header : e.Headers) text += header + "\r\n";
  // A POST with an empty body still announces length 0, which tells the server not to expect more.
  // A GET without a body leaves the header out.
  if (e.Method != "GET" || !e.Body.empty()) text += "Content-Length: " + std::to_string(e.Body.size()) + "\r\n";
  text += "\r\n";
  return text;
}

int32_t SendBody(TStreamConnection& connection, const THTTPExchange& e) {
  // A block size of 0 would never advance the loop, so it is raised to 1.
  size_t block_size = std::max<size_t>(1, e.WriteBlock);
  for (size_t start = 0, block = 0; start < e.Body.size(); start += block_size, ++block) {
    size_t count = std::min(block_size, e.Body.size() - start);
    if (int32_t error = connection.SendAll(std::string_view(e.Body).substr(start, count))) return error;
    // Reports the block's index from 0 and the bytes sent so far. A body of 2500 bytes in blocks
    // of 1024 gives (0, 1024), (1, 2048) and (2, 2500); an empty body gives no call.
    if (e.OnBlockWritten) e.OnBlockWritten(block, start + count);
  }
  return 0;
}

// Parses "HTTP/1.1 200 OK" into the reply; false when it is no status line.
bool ParseStatusLine(std::string_view line, THTTPReply& reply) {
  if (line.substr(0, 5) != "HTTP/") return false;
  size_t code_at = line.find(' ');
  if (code_at == std::string_view::npos) return false;
  std::string_view rest = line.substr(code_at + 1);
  size_t text_at = rest.find(' ');
  // The reason text is optional: for "HTTP/1.1 200" there is no second blank, the code takes the
  // whole rest and StatusText stays empty.
  reply.StatusCode = std::string(rest.substr(0, text_at));
  reply.StatusText = text_at == std::string_view::npos ? std::string() : Trim(rest.substr(text_at + 1));
  return !reply.StatusCode.empty();
}

bool ParseLength(const std::string& text, size_t& length) {
  // Digits only, so signs and blanks are refused, and at most 12 of them, which keeps stoull from
  // throwing on overflow.
  if (text.empty() || text.size() > 12 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  length = static_cast<size_t>(std::stoull(text));
  return true;
}

int32_t ReadHeaders(TStreamConnection& reader, THTTPReply& reply) {
  for (;;) {
    if (!reader.FillUntil("\r\n\r\n", kMaxReplyHeaderBytes))
      return reader.Error() ? reader.Error() : kNetErrorInvalidServerResponse;
    std::string& buffer = reader.Buffer();
    size_t end = buffer.find("\r\n\r\n");
    // The four extra characters keep the closing blank line in RawHeaders, so each header line
    // there ends with a line break, as HeaderValue expects. What follows stays in the buffer for
    // the body.
    reply.RawHeaders = buffer.substr(0, end + 4);
    buffer.erase(0, end + 4);
    if (!ParseStatusLine(std::string_view(reply.RawHeaders).substr(0, reply.RawHeaders.find("\r\n")), reply))
      return kNetErrorInvalidServerResponse;
    // An interim reply ("100 Continue") is followed by the real one.
    if (!(reply.StatusCode.size() == 3 && reply.StatusCode[0] == '1')) return 0;
  }
}

int32_t ReadChunkedBody(TStreamConnection& reader, const THTTPExchange& e, THTTPReply& reply) {
  std::string& buffer = reader.Buffer();
  for (;;) {
    if (!reader.FillUntil("\r\n", kMaxReplyHeaderBytes))
      return reader.Error() ? reader.Error() : kNetErrorInvalidServerResponse;
    size_t line_end = buffer.find("\r\n");
    // Cuts off a chunk extension: "1a;x=y" gives "1a", a size of 26. Taking the smaller position
    // ignores a ";" that lies beyond this line, in the chunk's data.
    std::string size_text = Trim(std::string_view(buffer).substr(0, std::min(line_end, buffer.find(';'))));
    buffer.erase(0, line_end + 2);
    size_t size = 0;
    // Eight hexadecimal digits at most fit 32 bits, so stoul cannot overflow, and the character
    // test rules out signs and a "0x" prefix.
    if (size_text.empty() || size_text.size() > 8 ||
        size_text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return kNetErrorInvalidServerResponse;
    size = static_cast<size_t>(std::stoul(size_text, nullptr, 16));
    if (size == 0) return 0;  // trailers, if any, are not needed
    // Tested before the data is awaited, so an oversized chunk is refused without being gathered
    // in memory.
    if (reply.Body.size() + size > kMaxReplyBodyBytes) return kNetErrorInvalidServerResponse;
    // The two extra bytes are the line break after the chunk's data; it is removed with the chunk
    // but not added to the body.
    while (buffer.size() < size + 2)
      if (!reader.Fill()) return reader.Error() ? reader.Error() : kNetErrorInvalidServerResponse;
    reply.Body.append(buffer, 0, size);
    buffer.erase(0, size + 2);
    // The 0 stands for a total that is not known, as chunks do not announce one.
    if (e.OnBodyRead) e.OnBodyRead(reply.Body.size(), 0);
  }
}

int32_t ReadBody(TStreamConnection& reader, const THTTPExchange& e, THTTPReply& reply) {
  // HTTP gives these replies no body even if they carry a Content-Length, and waiting for one
  // would end in an error.
  if (e.Method == "HEAD" || reply.StatusCode == "204" || reply.StatusCode == "304") return 0;
  // Tested before Content-Length because chunked coding takes precedence when a reply has both.
  if (SameTextAscii(reply.HeaderValue("Transfer-Encoding"), "chunked"))
    return ReadChunkedBody(reader, e, reply);
  size_t announced = 0;
  std::string length_text = reply.HeaderValue("Content-Length");
  bool has_length = !length_text.empty();
  if (has_length && !ParseLength(length_text, announced)) return kNetErrorInvalidServerResponse;
  if (announced > kMaxReplyBodyBytes) return kNetErrorInvalidServerResponse;
  std::string& buffer = reader.Buffer();
  for (;;) {
    // With 10 bytes announced and 4 in the buffer, 4 are taken; if 9 more arrive, only 6 are, and
    // the body is complete.
    size_t take = has_length ? std::min(buffer.size(), announced - reply.Body.size()) : buffer.size();
    reply.Body.append(buffer, 0, take);
    buffer.erase(0, take);
    if (take > 0 && e.OnBodyRead) e.OnBodyRead(reply.Body.size(), announced);
    // Tested before Fill, so a body of length 0, or one that came whole with the headers, does not
    // wait for more data.
    if (has_length && reply.Body.size() == announced) return 0;
    // Limits a body without a length, whose size shows only as it grows; an announced one was
    // checked before the loop.
    if (reply.Body.size() > kMaxReplyBodyBytes) return kNetErrorInvalidServerResponse;
    if (!reader.Fill()) {
      if (reader.Error()) return reader.Error();
      // The end of the stream ends a body without a length; one with a
      // length that ends early was cut off.
      return has_length ? kNetErrorConnectionAborted : 0;
    }
  }
}

// Asks the proxy for a tunnel to the server. Refused is set, with the
// proxy's reply in Reply, when it does not grant one.
int32_t OpenTunnel(TStreamConnection& connection, const THTTPExchange& e, THTTPReply& reply, bool& refused) {
  // CONNECT names the port even when it is the default one, so Authority, which may leave it out,
  // is not used.
  std::string authority = e.Host + ":" + std::to_string(e.Port);
  std::string request = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority +
                        "\r\nUser-Agent: CrashLog\r\n" + ProxyAuthorization(e) + "\r\n";
  if (int32_t error = connection.SendAll(request)) return error;
  if (int32_t error = ReadHeaders(connection, reply)) return error;
  refused = reply.StatusCode.size() != 3 || reply.StatusCode[0] != '2';
  // Wipes the proxy's own success reply, so that its headers do not reach the caller as the
  // server's.
  if (!refused) reply = THTTPReply();
  return 0;
}

}  // namespace

std::string THTTPReply::HeaderValue(const std::string& Name) const {
  // Starting at the first line break skips the status line. If a header occurs twice, the first
  // one is returned; a missing one gives an empty string, the same as an empty value.
  size_t line_start = RawHeaders.find("\r\n");
  while (line_start != std::string::npos && line_start + 2 < RawHeaders.size()) {
    line_start += 2;
    size_t line_end = RawHeaders.find("\r\n", line_start);
    std::string_view line = std::string_view(RawHeaders).substr(line_start, line_end - line_start);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && SameTextAscii(Trim(line.substr(0, colon)), Name))
      return Trim(line.substr(colon + 1));
    line_start = line_end;
  }
  return {};
}

int32_t PerformHTTPExchange(const THTTPExchange& Exchange, THTTPReply& Reply) {
  // Clears an earlier result, so a failure to connect leaves an empty reply. After a later failure
  // Reply may hold the part that had arrived.
  Reply = THTTPReply();
  bool proxied = !Exchange.ProxyHost.empty();
  TStreamConnection connection(Exchange.TimeoutMs);
  if (int32_t error = proxied ? connection.Open(Exchange.ProxyHost, Exchange.ProxyPort)
                              : connection.Open(Exchange.Host, Exchange.Port))
    return error;
  if (Exchange.Secure) {
    if (proxied) {
      bool refused = false;
      if (int32_t error = OpenTunnel(connection, Exchange, Reply, refused)) return error;
      // The proxy's refusal (407 and the like) is the reply the caller gets.
      if (refused) return ReadBody(connection, Exchange, Reply);
    }
    // Runs after the tunnel is open, so the handshake and the name check are with the server
    // itself and not with the proxy.
    if (int32_t error = connection.StartTLS(Exchange.Host, Exchange.CAFile)) return error;
  }
  if (Exchange.OnConnected) Exchange.OnConnected();
  if (int32_t error = connection.SendAll(RequestText(Exchange))) return error;
  if (int32_t error = SendBody(connection, Exchange)) return error;
  if (Exchange.OnRequestSent) Exchange.OnRequestSent();
  if (int32_t error = ReadHeaders(connection, Reply)) return error;
  return ReadBody(connection, Exchange, Reply);
}

}  // namespace qm::crashreport
