// The exception objects the library makes itself: the operating-system
// exceptions that stand for a fatal signal (EExternal and its descendants,
// the class the safety checks recognise by name), and the stand-in for a
// thrown value that is not an object with a class (a thrown int or text),
// so that every uncaught throw reaches the handler as an object.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "crashreport/capture/intercept_os_records.h"

namespace qm::crashreport {

// A fault reported by the operating system. Its message is fixed when it
// is made, without allocating, so that it can be made in a signal handler.
class EExternal : public std::exception {
public:
  explicit EExternal(const TOsExceptionRecord& record);
  const char* what() const noexcept override { return fMessage; }
  const TOsExceptionRecord& ExceptionRecord() const { return fRecord; }

private:
  TOsExceptionRecord fRecord;
  char fMessage[160];
};

class EAccessViolation : public EExternal {
public:
  using EExternal::EExternal;
};
class EStackOverflow : public EExternal {
public:
  using EExternal::EExternal;
};
class EMathError : public EExternal {
public:
  using EExternal::EExternal;
};
// An integer division by zero (in the runtime that the library's reports
// are modelled on, its own class).
class EDivByZero : public EMathError {
public:
  using EMathError::EMathError;
};
class EPrivilege : public EExternal {
public:
  using EExternal::EExternal;
};
// Any other fatal signal (an abort, a trap, a bus error).
class EExternalException : public EExternal {
public:
  using EExternal::EExternal;
};

// The silent exception: it ends what it interrupts and is never reported.
class EAbort : public std::exception {
public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Stands for a thrown value without a class of its own.
class EUnknownException : public std::exception {
public:
  explicit EUnknownException(std::string typeName);
  const char* what() const noexcept override { return fMessage.c_str(); }

private:
  std::string fMessage;
};

// Placement of the exception a signal stands for into storage the caller
// owns (no allocation). stackOverflow: the fault lies in the guard area
// below the thread's stack.
inline constexpr std::size_t kOsExceptionStorageSize = 256;
EExternal* MakeOsException(void* storage, const TOsExceptionRecord& record, bool stackOverflow);

// Throws the exception an arithmetic fault (SIGFPE) stands for: EDivByZero
// for an integer division by zero, else EMathError.
[[noreturn]] void ThrowArithmeticException(const TOsExceptionRecord& record);

}  // namespace qm::crashreport
