// THTTPConnectionBase: the base URL and proxy, and sending a request with
// its redirects (see http_connection.h).
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/http_connection.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "crashreport/report/base64.h"
#include "crashreport/report/http_errors.h"
#include "crashreport/report/http_multipart.h"
#include "crashreport/report/http_transport.h"
#include "crashreport/report/http_url.h"
#include "crashreport/report/net_posix.h"

namespace qm::crashreport {

namespace {

// Turns a base URL, an optional proxy and the gathered fields and files into HTTP exchanges, and
// follows redirects until a final reply arrives. The constructor only splits and normalises the
// addresses; Connect checks that the name resolves, and SendRequest does the network work,
// building each round's body and query through RequestBody. A redirect changes the stored path,
// method and fields, so SetRequest must prepare each new request. A completed reply is kept in
// FResponse, from which the next request's fields can be filled.
int32_t StatusNumber(const std::string& code) {
  // Anything but one to nine digits gives 0. Nine digits reach at most 999999999, which fits
  // int32_t and keeps stol from throwing.
  if (code.empty() || code.size() > 9 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return 0;
  return static_cast<int32_t>(std::stol(code));
}

// The target of a redirect, or empty when the reply is not one. A page
// that refreshes itself at once counts as a 302 to the refresh's URL.
std::string RedirectTarget(const THTTPReply& reply, int32_t& status) {
  std::string refresh = reply.HeaderValue("Refresh");
  if (status == 200 && !refresh.empty()) {
    // The search runs on an upper-case copy, but the target is cut from the original so that its
    // case survives. In "0; URL=next.php" the mark is at 3 and the target starts at 7.
    size_t url_at = UpperCaseAscii(refresh).find("URL=");
    std::string target = url_at == std::string::npos ? refresh : refresh.substr(url_at + 4);
    size_t first = target.find_first_not_of(' ');
    size_t last = target.find_last_not_of(' ');
    // The status is passed by reference, so this also changes the StatusCode in the caller's
    // response.
    status = 302;
    return first == std::string::npos ? std::string() : target.substr(first, last - first + 1);
  }
  if (status == 301 || status == 302 || status == 303) return reply.HeaderValue("Location");
  return {};
}

}  // namespace

THTTPConnectionBase::THTTPConnectionBase(const std::string& URL, const std::string& Proxy) {
  std::string protocol;
  SplitURL(URL, protocol, FUserName, FPassword, FHost, FBasePath, FPort);
  // AWebPage is later appended directly to the base path, so the path must carry no query and must
  // end in a slash: "/bugs?x=1" becomes "/bugs/".
  size_t query = FBasePath.find('?');
  if (query != std::string::npos) FBasePath.erase(query);
  if (FBasePath.empty() || FBasePath.back() != '/') FBasePath += '/';
  FUseHTTPS = SameTextAscii(protocol, "https");
  if (FPort == 0) FPort = FUseHTTPS ? 443 : 80;
  // A proxy text that starts with a colon has no server name and counts as no proxy.
  FUseProxy = !Proxy.empty() && Proxy[0] != ':';
  if (FUseProxy) {
    std::string proxy_protocol, proxy_path;
    uint16_t proxy_port = 0;
    SplitURL(Proxy, proxy_protocol, FProxySetting.UserName, FProxySetting.Password, FProxySetting.Server,
             proxy_path, proxy_port);
    FProxySetting.Port = proxy_port == 0 ? 8080 : proxy_port;
    // Decided again after splitting, because a text that is not empty may still yield no server.
    FUseProxy = !FProxySetting.Server.empty();
  }
}

bool THTTPConnectionBase::Connect() {
  SetSendState(TSendState::ssConnecting, 0);
  // With a proxy, only the proxy's name has to resolve here. No connection is opened or kept; each
  // exchange in SendRequest makes its own.
  if (netos::ResolveIPv4(FUseProxy ? FProxySetting.Server : FHost) == 0)
    throw EHTTPConnectionError("Cannot create an HTTP connection with the host: " + FHost);
  SetSendState(TSendState::ssConnected, 0);
  return true;
}

bool THTTPConnectionBase::Disconnect() {
  SetSendState(TSendState::ssDisconnecting, 0);
  SetSendState(TSendState::ssDisconnected, 0);
  return true;
}

std::string THTTPConnectionBase::RequestBody(std::vector<std::string>& Headers, std::string& Query) {
  std::string body;
  switch (FRequestMethod) {
    case TRequestMethod::rmGET:
      // Query arrives holding the page's own query. An empty one is begun with "?", and one
      // already there is continued with "&", so "?id=5" becomes "?id=5&name=value".
      for (const TFormField& field : FFields)
        Query += (Query.empty() ? "?" : "&") + URLEncode(field.Name) + "=" + URLEncode(field.Value);
      break;
    case TRequestMethod::rmPOST:
      Headers.push_back("Content-Type: application/x-www-form-urlencoded");
      for (const TFormField& field : FFields)
        body += (body.empty() ? "" : "&") + field.Name + "=" + URLEncode(field.Value);
      break;
    case TRequestMethod::rmBinaryPOST: {
      std::string boundary = NextBoundary.empty() ? RandomMultipartBoundary() : NextBoundary;
      Headers.push_back(MultipartContentTypeHeader(boundary));
      for (const TFormField& field : FFields) body += MultipartFieldPart(boundary, field.Name, field.Value);
      for (const TFormField& file : FFiles) {
        std::string bytes;
        bool readable = ReadFileBytes(file.Value, bytes);
        // A file that cannot be read does not stop the request: its part is still sent, with an
        // empty file name.
        body += MultipartFilePart(boundary, file.Name, readable ? FileNameOfPath(file.Value) : "", bytes);
      }
      body += MultipartEnd(boundary);
      break;
    }
  }
  return body;
}

bool THTTPConnectionBase::SendRequest(THTTPResponse& Response, bool UpdateStatus) {
  Response.Clear();
  TRequestTarget target = SplitRequestTarget(FPath);
  Response.ReplayPage = target.Page;
  std::string host = FHost;
  uint16_t port = FPort;
  bool secure = FUseHTTPS;
  std::string folder = target.Folder;

  for (int round = 0;; ++round) {
    // Round 0 is the request itself, so up to 20 redirects are followed and the 21st ends in an
    // error.
    if (round > kMaxRedirects) {
      Response.ErrorCode = kNetErrorRedirectFailed;
      Response.ErrorMessage = InternetErrorText(Response.ErrorCode);
      return false;
    }
    THTTPExchange exchange;
    exchange.Host = host;
    exchange.Port = port;
    exchange.Secure = secure;
    exchange.Method = FRequestMethod == TRequestMethod::rmGET ? "GET" : "POST";
    exchange.TimeoutMs = TimeoutMs;
    exchange.CAFile = CAFile;
    exchange.WriteBlock = kWriteBlock;
    std::string query = target.Query;
    exchange.Body = RequestBody(exchange.Headers, query);
    exchange.Target = folder + target.Page + query;
    // The login belongs to the base URL's server. It is compared afresh each round, so a redirect
    // to another host or port goes out without it.
    bool own_host = host == FHost && port == FPort;
    if (own_host && (!FUserName.empty() || !FPassword.empty()))
      exchange.Headers.push_back("Authorization: Basic " + Base64EncodeString(FUserName + ":" + FPassword));
    if (FUseProxy) {
      exchange.ProxyHost = FProxySetting.Server;
      exchange.ProxyPort = FProxySetting.Port;
      exchange.ProxyUser = FProxySetting.UserName;
      exchange.ProxyPassword = FProxySetting.Password;
    }
    const size_t body_length = exchange.Body.size();
    // HTML collects the bodies of all rounds, so its length before this one is added to the bytes
    // read when progress is worked out.
    const size_t html_before = Response.HTML.size();
    if (UpdateStatus) {
      exchange.OnBlockWritten = [&](size_t block, size_t) {
        // Sending takes the first half of the scale and stops at 50. A body of 16384 bytes gives
        // 25 after the first block, then 50 for the rest.
        double percent = std::round(static_cast<double>((block + 1) * kWriteBlock) / body_length * 100.0);
        SetSendState(TSendState::ssSending, static_cast<int>(std::min(50.0, percent)));
      };
      exchange.OnRequestSent = [&] { SetSendState(TSendState::ssSending, 50); };
      exchange.OnBodyRead = [&](size_t read, size_t announced) {
        // Reading takes the second half: 1000 of 4000 announced bytes give 62.5, rounded to 63. An
        // unannounced length counts as 1 to avoid dividing by zero, which makes the percentage
        // very large; the cap keeps the conversion to int in range.
        double expected = announced == 0 ? 1.0 : static_cast<double>(announced);
        double percent = std::round(static_cast<double>(html_before + read) / expected * 50.0 + 50.0);
        SetSendState(TSendState::ssSending, static_cast<int>(std::min(percent, 1e9)));
      };
    }

    THTTPReply reply;
    int32_t error = PerformHTTPExchange(exchange, reply);
    if (error != 0) {
      Response.ErrorCode = error;
      Response.ErrorMessage = InternetErrorText(error);
      // The system's error text serves for codes that have no Internet error text.
      if (Response.ErrorMessage.empty()) Response.ErrorMessage = netos::SystemErrorText(error);
      return false;
    }
    Response.StatusCode = StatusNumber(reply.StatusCode);
    Response.StatusText = reply.StatusText;
    Response.Header = reply.RawHeaders;
    Response.HTML += reply.Body;

    std::string redirect = RedirectTarget(reply, Response.StatusCode);
    if (redirect.empty()) break;
    FPath = redirect;
    TRequestTarget next = SplitRequestTarget(redirect);
    // A target without a host stays on the present host, port and scheme. One with a host replaces
    // all three, with 443 or 80 when it names no port.
    if (!next.Host.empty()) {
      secure = SameTextAscii(next.Scheme, "https");
      host = next.Host;
      port = next.Port != 0 ? next.Port : (secure ? 443 : 80);
    }
    if (!next.Folder.empty()) folder = next.Folder;
    target.Page = next.Page;
    // The trackers' dialogues judge the page they were led to.
    Response.ReplayPage = target.Page;
    target.Query = next.Query;
    // The redirected request is a plain GET; the fields and files were delivered with the first
    // one and must not be sent again.
    FRequestMethod = TRequestMethod::rmGET;
    FFields.clear();
    FFiles.clear();
  }

  if (UpdateStatus) SetSendState(TSendState::ssSent, 0);
  // Line breaks and tabs become blanks too, so later searches see the page as one line. The cast
  // matters: with a signed char, bytes from 128 up would be negative and be blanked as well.
  for (char& c : Response.HTML)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  // Reached only by a completed request. After a failure FResponse still holds the reply before
  // it.
  FResponse = Response;
  return true;
}

}  // namespace qm::crashreport
