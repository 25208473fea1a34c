// The web channel's plain upload modes: the report's files posted to a
// script on the developer's server (HTTP or HTTPS) or stored in a folder of
// an FTP server, with the outcome recorded as the library's last error.
//
// A step with no report file to send fails: a report that was never
// delivered is not reported as sent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crashreport/capture/options_enums.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/upload_http.h"

namespace qm::crashreport {

class TCrashModuleOptions;

// What the sending step hands to an upload: the web URL already split, the
// proxy of the options, the files and the hooks into the rest of the
// library.
struct TWebSendStep {
  TWebSendMode Mode = TWebSendMode::wsmHTTP;
  std::string Host;
  std::string Path;
  std::string User;
  std::string Password;
  uint16_t Port = 80;
  TUploadProxy Proxy;
  uint32_t TimeoutMs = 30000;

  std::vector<std::string> Attachments;
  // Lines "name=value" posted before the files (HTTP only).
  std::vector<std::string> CustomWebFields;
  // The name a file is uploaded under; the file's own name when empty.
  std::function<std::string(const std::string& File)> UploadFileName;
  // Lets handlers add custom web fields (HTTP only).
  std::function<void(std::vector<std::string>& CustomWebFields)> CustomWebFieldsRequest;
  TUploadProgress Progress;
  std::function<void()> CloseProgressDialog;

  // The error text of the last upload, for the error event.
  std::string ErrorText;
};

// The proxy of the options: ProxyURL's host with ProxyPort and its login.
TUploadProxy UploadProxyFromOptions(const TCrashModuleOptions& Options);

// "<Protocol> error code: <ResultCode>", then " - Cannot find the
// "<TLS library>" library." when the TLS library is missing, else
// " (<ErrorText>)" when there is an error text.
std::string WebSendErrorText(const std::string& Protocol, int32_t ResultCode, const std::string& ErrorText);

// True for ResultCode 0; otherwise records WebSendErrorText as the
// library's last error with ErrorCode and returns false.
bool ReportWebSendError(TCrashLogErrorCode ErrorCode, const std::string& Protocol, int32_t ResultCode,
                        const std::string& ErrorText);

bool SendReportByHTTP(TWebSendStep& Step);
bool SendReportByFTP(TWebSendStep& Step);

}  // namespace qm::crashreport
