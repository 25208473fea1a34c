// The library's last error: the code and text of the most recent failure of
// a report step (showing, saving, e-mailing, uploading). The library never
// reads it back; it is there for the host and for the error event.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

enum class TCrashLogErrorCode : uint8_t {
  eeNone,
  eeShowError,
  eeLogError,
  eeEmailMAPIError,
  eeEmailShellError,
  eeEmailSMTPError,
  eeWebHTTPError,
  eeWebHTTPSError,
  eeWebFTPError,
  eeWebTrakerError,
};

// The enumerator's own name ("eeLogError").
std::string_view CrashLogErrorCodeName(TCrashLogErrorCode code);

TCrashLogErrorCode LastLibraryErrorCode();
std::string LastLibraryErrorMessage();

// Records the error, writes a warning line to the debugger's output and,
// for a sending error while the send-progress dialog is on screen, shows
// the message in an error box. Never throws.
void SetLastLibraryError(TCrashLogErrorCode code, const std::string& message);
void ClearLastLibraryError();
// From inside a catch block: "[step] message" for a standard exception,
// "General 'step' error." for anything else.
void SetLastLibraryErrorFromException(TCrashLogErrorCode code, std::string_view stepName);

// An address as at least 8 hexadecimal digits, upper case.
std::string AddressHex(uintptr_t address);

}  // namespace qm::crashreport
