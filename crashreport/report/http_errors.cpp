// Texts of the transfer error codes (see http_errors.h).
#include "crashreport/report/http_errors.h"

#include "crashreport/report/http_tls.h"

namespace qm::crashreport {

namespace {

// Turns numeric transfer error codes into fixed English sentences and chooses which text a caller
// gets. One constant table holds the codes with their sentences; NetErrorTableText searches it
// from the top, and InternetErrorText turns to it when the server has sent no response text. A
// code without a row ends as an empty string, so callers have to be ready for no text.
struct TErrorText {
  int32_t code;
  const char* text;
};

// The rows need no order because the lookup is linear; if a code were entered twice, the earlier
// row would win.
constexpr TErrorText kErrorTexts[] = {
    {kNetErrorLibraryMissing, "Cannot find the \"libssl.so.3\" library."},
    {kNetErrorOutOfHandles, "No more handles could be generated at this time."},
    {kNetErrorTimeout, "The request has timed out."},
    {kNetErrorExtended, "An extended error was returned from the server."},
    {kNetErrorInternal, "An internal error has occurred."},
    {kNetErrorInvalidURL, "The URL is invalid."},
    {kNetErrorUnrecognizedScheme, "The URL scheme could not be recognized, or is not supported."},
    {kNetErrorNameNotResolved, "The server name could not be resolved."},
    {kNetErrorCannotConnect, "The attempt to connect to the server failed."},
    {kNetErrorCertificateDate, "The server's certificate is expired or not yet valid."},
    {kNetErrorCertificateName, "The server's certificate was issued for another name."},
    {kNetErrorCertificateAuthority, "The server's certificate was not issued by a trusted authority."},
    {kNetErrorConnectionAborted, "The connection with the server has been terminated."},
    {kNetErrorConnectionReset, "The connection with the server has been reset."},
    {kNetErrorInvalidServerResponse, "The server response could not be parsed."},
    {kNetErrorRedirectFailed, "The redirection failed because it led on too many times."},
    {kNetErrorSecureChannel, "An error occurred in the secure channel with the server."},
    {12171, "The function failed due to a security check."},
};

}  // namespace

std::string NetErrorTableText(int32_t Code) {
  for (const TErrorText& entry : kErrorTexts)
    if (entry.code == Code) return entry.text;
  return {};
}

// With code 12002 and an empty LastResponse the result is "The request has timed out."; with
// LastResponse "550 Denied" it is "550 Denied", whatever the code.
std::string InternetErrorText(int32_t Code, const std::string& LastResponse) {
  return LastResponse.empty() ? NetErrorTableText(Code) : LastResponse;
}

}  // namespace qm::crashreport
