// The exception as a report names it: its type and its message, the
// message of an access violation rebuilt from what the processor reported.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace qm::crashreport {

struct TAccessViolationFacts {
  uintptr_t FaultingAddress = 0;  // the instruction that faulted
  bool Write = false;             // a write access, else a read
  uintptr_t TargetAddress = 0;    // the address it tried to reach
  std::string ModuleFileName;     // the module holding the instruction; empty when none
};

struct TExceptionFacts {
  bool IsValidObject = true;  // false when the exception object is gone
  bool IsException = true;    // false for an object outside the exception family
  std::string ClassName;
  std::string Message;
  std::optional<TAccessViolationFacts> AccessViolation;
};

// The facts of a thrown object: a std::exception gives its dynamic type and
// what(); any other object only its type; an empty pointer is not valid.
TExceptionFacts ExceptionFactsOf(const std::exception_ptr& exception);

// The message with a final full stop; an access violation's message names
// the faulting address, its module (without folder), the access and the
// target; "Unknown error message." outside the exception family.
std::string ExceptionMessageText(const TExceptionFacts& exception);
// "Unknown exception type" for an object that is gone.
std::string ExceptionClassNameText(const TExceptionFacts& exception);

// An address as at least 8 upper-case hexadecimal digits.
std::string AddressText(uintptr_t address);

}  // namespace qm::crashreport
