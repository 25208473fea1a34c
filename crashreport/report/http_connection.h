// THTTPConnectionBase: the crash-report library's conversation with the web
// forms of a server (bug trackers): a base URL and an optional proxy, form
// fields and file parts gathered for each request, GET, url-encoded POST and
// multipart POST requests with redirects followed, and helpers that fill the
// fields of the next request from the page of the previous reply.
//
// Each request opens its own connection (http_transport.h); https servers
// must prove their name with a trusted certificate. Redirects to
// another host go to that host, and the login of the base URL is sent to the
// base URL's host only. Descendants report progress through SetSendState.
//
// Construction does not connect, because SetSendState must reach the
// descendant: create connections with OpenHTTPConnection, and call
// Disconnect before freeing one to report the end of the conversation.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "crashreport/report/http_response.h"

namespace qm::crashreport {

struct TProxyRecord {
  std::string Server;
  uint16_t Port = 8080;
  std::string UserName;
  std::string Password;
};

struct TFormField {
  std::string Name;
  std::string Value;
  bool operator==(const TFormField&) const = default;
};

class EHTTPConnectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class THTTPConnectionBase {
 public:
  static constexpr int kMaxRedirects = 20;
  static constexpr size_t kWriteBlock = 4096;

  THTTPConnectionBase(const std::string& URL, const std::string& Proxy);
  virtual ~THTTPConnectionBase() = default;
  THTTPConnectionBase(const THTTPConnectionBase&) = delete;
  THTTPConnectionBase& operator=(const THTTPConnectionBase&) = delete;

  // Reports ssConnecting, checks that the server's (or proxy's) name
  // resolves, reports ssConnected and returns true; an unknown name throws
  // EHTTPConnectionError "Cannot create an HTTP connection with the host: <host>".
  virtual bool Connect();
  // Reports ssDisconnecting and ssDisconnected.
  virtual bool Disconnect();
  virtual void SetSendState(TSendState ASendState, int APercent) = 0;

  // The next request targets BasePath + AWebPage; fields and files are emptied.
  void SetRequest(const std::string& AWebPage, TRequestMethod AMethod);
  void AddField(const std::string& FieldName, const std::string& FieldValue);
  void AddFile(const std::string& FieldName, const std::string& FilePath);

  // Fields taken from the page of the last reply (see http_form_scan.h).
  void AddFieldValue(const std::string& FieldName);
  void AddFieldByTextArea(const std::string& FieldName);
  void AddFieldByDefaultList(const std::string& ListName);
  void AddFieldByDefaultList2(const std::string& ListName);
  void AddFieldByListTitle(const std::string& ListName, const std::string& FieldTitle);
  static std::string AddOptionalField(const std::string& Source, const std::string& Field);
  // Every "name=value" line but the last four replaces a field of that name.
  void AddCustomFields(const std::vector<std::string>& CustomFields);
  void AddBugSummaryField(const std::string& FieldName, const std::string& Version, const std::string& BugType,
                          const std::string& BugID);
  void AddBugSearchField(const std::string& FieldName, const std::string& Version, const std::string& BugType,
                         const std::string& BugID);
  // Adds the page's value of FieldName with its counter after " - " raised
  // by one; false, adding nothing, when the counter has reached 9999.
  bool AddIncrementedSummaryField(const std::string& FieldName);
  bool IsSuccessfulSend(const std::string& ReplyPage, const std::string& HTMLIncludeCode,
                        const std::string& HTMLExcludeCode) const;

  // Sends the request and follows redirects; false with Response.ErrorCode
  // and ErrorMessage set when it could not be completed. Any HTTP status
  // completes a request: judging it is the caller's business.
  bool SendRequest(THTTPResponse& Response, bool UpdateStatus);

  const THTTPResponse& LastResponse() const { return FResponse; }
  const std::string& Host() const { return FHost; }
  uint16_t Port() const { return FPort; }
  const std::string& BasePath() const { return FBasePath; }
  const std::string& Path() const { return FPath; }
  bool UseHTTPS() const { return FUseHTTPS; }
  const std::string& UserName() const { return FUserName; }
  const std::string& Password() const { return FPassword; }
  bool UseProxy() const { return FUseProxy; }
  const TProxyRecord& ProxySetting() const { return FProxySetting; }
  TRequestMethod RequestMethod() const { return FRequestMethod; }
  const std::vector<TFormField>& Fields() const { return FFields; }
  const std::vector<TFormField>& Files() const { return FFiles; }

  // How long any one wait of a request may take.
  uint32_t TimeoutMs = 30000;
  // The only certificate authorities trusted for https; the system's when empty.
  std::string CAFile;
  // The multipart boundary of the next rmBinaryPOST; a random one when empty.
  std::string NextBoundary;

 private:
  std::string RequestBody(std::vector<std::string>& Headers, std::string& Query);

  std::string FBasePath;
  THTTPResponse FResponse;
  std::string FHost;
  uint16_t FPort = 80;
  std::string FPath;
  bool FUseHTTPS = false;
  std::string FUserName;
  std::string FPassword;
  TRequestMethod FRequestMethod = TRequestMethod::rmGET;
  std::vector<TFormField> FFiles;
  std::vector<TFormField> FFields;
  bool FUseProxy = false;
  TProxyRecord FProxySetting;
};

// Creates a connection of class TConnection and connects it.
template <typename TConnection>
std::unique_ptr<TConnection> OpenHTTPConnection(const std::string& URL, const std::string& Proxy) {
  auto connection = std::make_unique<TConnection>(URL, Proxy);
  connection->Connect();
  return connection;
}

}  // namespace qm::crashreport
