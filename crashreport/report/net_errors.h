// Errors of the crash-report library's network layer: every socket, SMTP and
// DNS failure is an ECrashSocketError carrying the full text shown to the
// user; a socket told to fail quietly throws ECrashSocketSilentAbort instead,
// which callers treat as a cancelled step with nothing to show.
#pragma once

#include <stdexcept>
#include <string>

namespace qm::crashreport {

class ECrashWinSockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ECrashSocketError : public ECrashWinSockError {
 public:
  using ECrashWinSockError::ECrashWinSockError;
};

class ECrashSocketSilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace qm::crashreport
