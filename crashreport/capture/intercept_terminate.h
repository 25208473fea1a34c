// Uncaught C++ exceptions. The runtime calls the terminate handler before it
// unwinds anything when no handler will catch a throw, so the throwing
// frames are still on the stack: the library's terminate handler notes the
// exception, copies that stack and reports it, then ends the program with
// exit code 1 (or, when the report leaves the exception to the program's
// own handling, calls the terminate handler that was there before).
#pragma once

#include <cstdint>
#include <exception>

namespace qm::crashreport {

void InstallTerminateHandler();
// Puts back the handler that was there before InstallTerminateHandler.
void RemoveTerminateHandler();

// The current exception as an object the library can inspect: the thrown
// object when it is a std::exception, else substitute (made here, owned by
// the caller) standing for it; null when there is no current exception.
const void* CurrentExceptionObject(const std::exception_ptr& current, std::exception_ptr& substitute);

}  // namespace qm::crashreport
