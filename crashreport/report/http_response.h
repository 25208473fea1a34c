// What a web request of the crash-report library gives back, and the steps
// of a web conversation that the send-progress dialog shows.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

enum class TSendState {
  ssConnecting,
  ssConnected,
  ssLogin,
  ssSelectProject,
  ssSearching,
  ssModifying,
  ssSending,
  ssSent,
  ssDisconnecting,
  ssDisconnected,
};

enum class TRequestMethod { rmGET, rmPOST, rmBinaryPOST };

struct THTTPResponse {
  int32_t StatusCode = 0;
  std::string StatusText;
  std::string Header;      // the reply's status line and headers, CR LF separated
  std::string HTML;        // the reply bodies of every round, redirects included
  std::string ReplayPage;  // the page (no folder, no query) of the last request sent, redirects followed
  int32_t ErrorCode = 0;   // a transfer error code (http_errors.h) when the request failed
  std::string ErrorMessage;

  void Clear() { *this = THTTPResponse(); }
};

}  // namespace qm::crashreport
