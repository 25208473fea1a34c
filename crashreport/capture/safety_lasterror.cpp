// The library's last error and its warning line. The value is process-wide
// and written by the one thread that handles or sends the current report;
// a mutex still keeps a host that reads it from another thread safe.
#include "crashreport/capture/safety_lasterror.h"

#include <array>
#include <cstdio>
#include <exception>
#include <mutex>

#include "crashreport/capture/safety_hooks.h"

namespace qm::crashreport {
namespace {

// The mutex guards code and message as a pair, but each getter locks on its own, so a code and a
// message fetched by two calls may belong to different errors.
struct TLastError {
  std::mutex guard;
  TCrashLogErrorCode code = TCrashLogErrorCode::eeNone;
  std::string message;
};

// The static is built on first use, and the language makes that initialisation thread-safe, so the
// state can be used from other static initialisers too.
TLastError& LastError() {
  static TLastError last;
  return last;
}

// Only the SMTP, web and FTP codes and eeWebTrakerError count; the MAPI and shell e-mail codes
// fall to the default and never open the error box.
bool IsSendingError(TCrashLogErrorCode code) {
  switch (code) {
    case TCrashLogErrorCode::eeEmailSMTPError:
    case TCrashLogErrorCode::eeWebHTTPError:
    case TCrashLogErrorCode::eeWebHTTPSError:
    case TCrashLogErrorCode::eeWebFTPError:
    case TCrashLogErrorCode::eeWebTrakerError:
      return true;
    default:
      return false;
  }
}

// Without a hook the address is 0, which the warning line prints as 00000000.
uintptr_t ActiveExceptionAddress() {
  const auto& hook = SafetyHooks().ActiveExceptionAddress;
  return hook ? hook() : 0;
}

}  // namespace

std::string_view CrashLogErrorCodeName(TCrashLogErrorCode code) {
  // The code's numeric value is the index, so the names must stay in the enumerator order of
  // TCrashLogErrorCode. A value of 10 or more gives "eeUnknown" instead of reading past the array.
  static constexpr std::array<std::string_view, 10> kNames = {
      "eeNone",          "eeShowError",    "eeLogError",      "eeEmailMAPIError",
      "eeEmailShellError", "eeEmailSMTPError", "eeWebHTTPError", "eeWebHTTPSError",
      "eeWebFTPError",   "eeWebTrakerError"};
  const auto index = static_cast<std::size_t>(code);
  return index < kNames.size() ? kNames[index] : std::string_view("eeUnknown");
}

std::string AddressHex(uintptr_t address) {
  // Two digits per byte plus two spare characters: 18 on a 64-bit build, where the longest text is
  // 16 digits and the terminator.
  char text[2 + 2 * sizeof(uintptr_t)];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(address));
  return text;
}

TCrashLogErrorCode LastLibraryErrorCode() {
  std::lock_guard lock(LastError().guard);
  return LastError().code;
}

std::string LastLibraryErrorMessage() {
  std::lock_guard lock(LastError().guard);
  return LastError().message;
}

void SetLastLibraryError(TCrashLogErrorCode code, const std::string& message) {
  try {
    {
      // The lock ends with this block, before any hook runs. The mutex is not recursive, so a hook
      // that reads the last error on this thread would otherwise block on it.
      std::lock_guard lock(LastError().guard);
      LastError().code = code;
      LastError().message = message;
    }
    DebugOutputLine("[WARNING] - Code: " + std::string(CrashLogErrorCodeName(code)) +
                    " - Address: " + AddressHex(ActiveExceptionAddress()) + " - Message: \"" +
                    message + "\"");
    const TSafetyHooks& hooks = SafetyHooks();
    if (IsSendingError(code) && hooks.SendProgressShowing && hooks.SendProgressShowing() &&
        hooks.ShowErrorBox)
      hooks.ShowErrorBox("Error.", message);
  } catch (...) {
    // Reporting an error must never become a second error.
  }
}

void ClearLastLibraryError() {
  std::lock_guard lock(LastError().guard);
  LastError().code = TCrashLogErrorCode::eeNone;
  LastError().message.clear();
}

void SetLastLibraryErrorFromException(TCrashLogErrorCode code, std::string_view stepName) {
  // This text stays in place when no exception is active or when the active one does not derive
  // from std::exception.
  std::string message = "General '" + std::string(stepName) + "' error.";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      // Rethrowing is how the type of the active exception is found. With step "Save" and what()
      // "disk full", the message becomes "[Save] disk full".
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      message = "[" + std::string(stepName) + "] " + error.what();
    } catch (...) {
    }
  }
  SetLastLibraryError(code, message);
}

}  // namespace qm::crashreport
