// The HTTP upload of the report's files (see upload_http.h).
#include "crashreport/report/upload_http.h"

#include <algorithm>
#include <cctype>

#include "crashreport/report/base64.h"
#include "crashreport/report/http_errors.h"
#include "crashreport/report/http_multipart.h"
#include "crashreport/report/http_transport.h"

namespace qm::crashreport {

namespace {


// Packs the custom fields and the readable files into one multipart POST and reduces the outcome
// to a single number. HTTPUploadFiles fills the exchange, takes the body from UploadBody and hands
// the reply's status to ResultOfStatus only when the transfer itself returned 0. There "200"
// becomes 0, "404" becomes 404, and a code that is empty, has a non-digit or is longer than nine
// characters becomes kStatusNotANumber. The limit of nine digits keeps the number within int32_t.
int32_t ResultOfStatus(const std::string& code) {
  if (code.empty() || code.size() > 9 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return kStatusNotANumber;
  int32_t status = static_cast<int32_t>(std::stol(code));
  return status == 200 ? 0 : status;
}

}  // namespace

// Names are matched to files by position, so both lists must be in the same order. An entry that
// is present but empty is still used as it stands.
std::string UploadNameAt(const std::vector<std::string>& Files, const std::vector<std::string>& UploadNames,
                         size_t i) {
  return i < UploadNames.size() ? UploadNames[i] : FileNameOfPath(Files[i]);
}

std::string UploadBody(const std::string& Boundary, const std::vector<std::string>& Files,
                       const std::vector<std::string>& UploadNames, const std::vector<std::string>& CustomFields) {
  std::string body;
  for (const std::string& line : CustomFields) {
    // Only the first equals sign splits the line: "a=b=c" gives the name "a" and the value "b=c".
    // Without one, substr takes the whole line as the name and the value is empty.
    size_t equals = line.find('=');
    body += MultipartFieldPart(Boundary, line.substr(0, equals),
                               equals == std::string::npos ? std::string() : line.substr(equals + 1));
  }
  for (size_t i = 0; i < Files.size(); ++i) {
    std::string bytes;
    // A skipped file still uses up its index: when the second of three cannot be read, the parts
    // are el_upload_file_0 and el_upload_file_2.
    if (!ReadFileBytes(Files[i], bytes)) continue;
    body += MultipartFilePart(Boundary, "el_upload_file_" + std::to_string(i), UploadNameAt(Files, UploadNames, i),
                              bytes);
  }
  return body + MultipartEnd(Boundary);
}

int32_t HTTPUploadFiles(const THTTPUploadTarget& Target, const std::vector<std::string>& Files,
                        const std::vector<std::string>& UploadNames, const std::vector<std::string>& CustomFields,
                        const TUploadProgress& Progress, std::string& ErrorText) {
  ErrorText.clear();
  // Chosen once, because the Content-Type header and the body must carry the same boundary.
  std::string boundary = Target.Boundary.empty() ? RandomMultipartBoundary() : Target.Boundary;
  THTTPExchange exchange;
  exchange.Host = Target.Host;
  exchange.Port = Target.Port;
  exchange.Secure = Target.UseHTTPS;
  exchange.Method = "POST";
  exchange.Target = Target.Path;
  exchange.TimeoutMs = Target.TimeoutMs;
  exchange.CAFile = Target.CAFile;
  exchange.WriteBlock = kUploadBlock;
  exchange.Headers.push_back(MultipartContentTypeHeader(boundary));
  if (!Target.User.empty() || !Target.Password.empty())
    exchange.Headers.push_back("Authorization: Basic " + Base64EncodeString(Target.User + ":" + Target.Password));
  if (!Target.Proxy.Server.empty()) {
    exchange.ProxyHost = Target.Proxy.Server;
    exchange.ProxyPort = Target.Proxy.Port;
    exchange.ProxyUser = Target.Proxy.UserName;
    exchange.ProxyPassword = Target.Proxy.Password;
  }
  exchange.Body = UploadBody(boundary, Files, UploadNames, CustomFields);
  const auto total = static_cast<uint32_t>(exchange.Body.size());
  if (Progress) {
    // The callbacks hold references to total and Progress, which is enough because the exchange is
    // performed before this function returns.
    exchange.OnConnected = [&] { Progress(TUploadProgressKind::kConnected, total, 0); };
    exchange.OnBlockWritten = [&](size_t, size_t sent) {
      Progress(TUploadProgressKind::kSending, total, static_cast<uint32_t>(sent));
    };
    Progress(TUploadProgressKind::kConnecting, total, 0);
  }
  THTTPReply reply;
  int32_t result = PerformHTTPExchange(exchange, reply);
  if (result == 0) {
    result = ResultOfStatus(reply.StatusCode);
    if (result != 0) ErrorText = reply.StatusText;
  }
  // Covers transfer errors and also a refused reply that came without a status text.
  if (result != 0 && ErrorText.empty()) ErrorText = InternetErrorText(result);
  return result;
}

}  // namespace qm::crashreport
