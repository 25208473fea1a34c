// Error codes of the crash-report library's HTTP and FTP transfers and their
// texts. The codes keep the numbering the library's stored error texts and
// callers have always used (12001 and up); each comes with a fixed English
// sentence.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

enum : int32_t {
  kNetErrorLibraryMissing = -1,  // the TLS library of HTTPS transfers cannot be loaded
  kNetErrorOutOfHandles = 12001,
  kNetErrorTimeout = 12002,
  kNetErrorExtended = 12003,
  kNetErrorInternal = 12004,
  kNetErrorInvalidURL = 12005,
  kNetErrorUnrecognizedScheme = 12006,
  kNetErrorNameNotResolved = 12007,
  kNetErrorCannotConnect = 12029,
  kNetErrorCertificateDate = 12037,
  kNetErrorCertificateName = 12038,
  kNetErrorCertificateAuthority = 12045,
  kNetErrorConnectionAborted = 12030,
  kNetErrorConnectionReset = 12031,
  kNetErrorInvalidServerResponse = 12152,
  kNetErrorRedirectFailed = 12156,
  kNetErrorSecureChannel = 12157,
};

// The fixed text of Code; empty for codes without one.
std::string NetErrorTableText(int32_t Code);

// The server's own last response when there is one (LastResponse),
// else the table text of Code, else empty.
std::string InternetErrorText(int32_t Code, const std::string& LastResponse = {});

}  // namespace qm::crashreport
