// The HTTP and FTP upload steps of the web channel (see upload_report.h).
#include "crashreport/report/upload_report.h"

#include "crashreport/capture/options_module.h"
#include "crashreport/report/http_errors.h"
#include "crashreport/report/http_multipart.h"
#include "crashreport/report/http_tls.h"
#include "crashreport/report/http_url.h"
#include "crashreport/report/upload_ftp.h"

namespace qm::crashreport {

namespace {

// Runs one upload step over HTTP, HTTPS or FTP and records a failure as the library's last error.
// Both senders first check that at least one attachment exists, copy the step into a target,
// upload, close the progress dialog and let ReportWebSendError turn the number into true or false.
// The step is shared state: its ErrorText is filled by the upload and stays there for the caller.
// UploadNamesOf yields one name for each attachment in the same order, as the uploads match names
// to files by position.
std::vector<std::string> UploadNamesOf(const TWebSendStep& step) {
  std::vector<std::string> names;
  for (const std::string& file : step.Attachments)
    names.push_back(step.UploadFileName ? step.UploadFileName(file) : FileNameOfPath(file));
  return names;
}

// One existing file is enough for the step to go on; an empty list gives false.
bool AnyFileExists(const std::vector<std::string>& files) {
  for (const std::string& file : files)
    if (FileExists(file)) return true;
  return false;
}

// Records that there was nothing to send; the step has failed.
bool NothingToSend(TWebSendStep& step, TCrashLogErrorCode code, const std::string& protocol) {
  step.ErrorText = "There is no report file to send.";
  // The senders return straight after this, before their own closing call, so the dialog has to be
  // closed here.
  if (step.CloseProgressDialog) step.CloseProgressDialog();
  SetLastLibraryError(code, protocol + " error: " + step.ErrorText);
  return false;
}

}  // namespace

TUploadProxy UploadProxyFromOptions(const TCrashModuleOptions& Options) {
  TUploadProxy proxy;
  std::string protocol, user, password, path;
  uint16_t port = 0;
  // Only the server is kept from the URL; its port and login are dropped in favour of the separate
  // options below.
  SplitURL(Options.ProxyURL(), protocol, user, password, proxy.Server, path, port);
  proxy.Port = Options.ProxyPort();
  proxy.UserName = Options.ProxyUserID();
  proxy.Password = Options.ProxyPassword();
  return proxy;
}

std::string WebSendErrorText(const std::string& Protocol, int32_t ResultCode, const std::string& ErrorText) {
  std::string detail;
  // A missing TLS library takes precedence over ErrorText. Otherwise "HTTP", 404 and "Not Found"
  // give "HTTP error code: 404 (Not Found)".
  if (ResultCode == kNetErrorLibraryMissing)
    detail = " - Cannot find the \"" + std::string(kTLSLibraryName) + "\" library.";
  else if (!ErrorText.empty())
    detail = " (" + ErrorText + ")";
  return Protocol + " error code: " + std::to_string(ResultCode) + detail;
}

bool ReportWebSendError(TCrashLogErrorCode ErrorCode, const std::string& Protocol, int32_t ResultCode,
                        const std::string& ErrorText) {
  // Success leaves the library's last error as it was.
  if (ResultCode == 0) return true;
  SetLastLibraryError(ErrorCode, WebSendErrorText(Protocol, ResultCode, ErrorText));
  return false;
}

bool SendReportByHTTP(TWebSendStep& Step) {
  // The handler edits the step's own list, so the fields it adds are posted below and remain in
  // the step afterwards.
  if (Step.CustomWebFieldsRequest) Step.CustomWebFieldsRequest(Step.CustomWebFields);
  bool secure = Step.Mode == TWebSendMode::wsmHTTPS;
  TCrashLogErrorCode code = secure ? TCrashLogErrorCode::eeWebHTTPSError : TCrashLogErrorCode::eeWebHTTPError;
  std::string protocol = secure ? "HTTPS" : "HTTP";
  if (!AnyFileExists(Step.Attachments)) return NothingToSend(Step, code, protocol);
  THTTPUploadTarget target;
  target.Host = Step.Host;
  target.Path = Step.Path;
  target.User = Step.User;
  target.Password = Step.Password;
  target.Port = Step.Port;
  target.UseHTTPS = secure;
  target.Proxy = Step.Proxy;
  target.TimeoutMs = Step.TimeoutMs;
  int32_t result = HTTPUploadFiles(target, Step.Attachments, UploadNamesOf(Step), Step.CustomWebFields,
                                   Step.Progress, Step.ErrorText);
  // Closed whatever the result, before the error is recorded.
  if (Step.CloseProgressDialog) Step.CloseProgressDialog();
  return ReportWebSendError(code, protocol, result, Step.ErrorText);
}

// Differs from the HTTP step in that neither the custom fields nor the proxy are passed on.
bool SendReportByFTP(TWebSendStep& Step) {
  const TCrashLogErrorCode code = TCrashLogErrorCode::eeWebFTPError;
  if (!AnyFileExists(Step.Attachments)) return NothingToSend(Step, code, "FTP");
  TFTPUploadTarget target;
  target.Host = Step.Host;
  target.Path = Step.Path;
  target.User = Step.User;
  target.Password = Step.Password;
  target.Port = Step.Port;
  target.TimeoutMs = Step.TimeoutMs;
  int32_t result = FTPUploadFiles(target, Step.Attachments, UploadNamesOf(Step), Step.Progress, Step.ErrorText);
  if (Step.CloseProgressDialog) Step.CloseProgressDialog();
  return ReportWebSendError(code, "FTP", result, Step.ErrorText);
}

}  // namespace qm::crashreport
