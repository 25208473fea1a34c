// The one entry through which the program's own catch-all (its event loop,
// its worker threads) hands an exception it caught to the library, which
// then decides whether the program's own handling still runs.
// A zero Addr is taken from the throw the calling thread noted for Obj.
#pragma once

#include <cstdint>
#include <exception>

#include "crashreport/capture/intercept_handler.h"

namespace qm::crashreport {

// True: the caller should run its own handling (show its own message);
// false: the library dealt with the exception. An object that is not a
// handleable exception falls back to the exception noted at the last raise.
bool ExceptionManager(const void* Obj, uintptr_t Addr, TRaiserType RaiserType, TModuleHandle ModuleHandle);

// A caught exception (the current one in a catch block, or one kept) handed
// to ExceptionManager as the object it is, or a stand-in for a thrown value
// without a class; true: the caller's own handling runs.
bool HandleCaughtException(const std::exception_ptr& exception, TRaiserType RaiserType);

// The handler of exceptions that escape the work of a library-wrapped
// thread (TCrashThread): the exception goes to ExceptionManager, and the
// thread then ends.
void HandleEscapedThreadException(std::exception_ptr exception);

}  // namespace qm::crashreport
