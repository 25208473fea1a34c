// The one entry through which the program's own catch-all (its event loop,
// its worker threads) hands an exception it caught to the library, which
// then decides whether the program's own handling still runs.
#pragma once

#include <cstdint>

#include "crashreport/capture/intercept_handler.h"

namespace qm::crashreport {

// True: the caller should run its own handling (show its own message);
// false: the library dealt with the exception. An object that is not a
// handleable exception falls back to the exception noted at the last raise.
bool ExceptionManager(const void* Obj, uintptr_t Addr, TRaiserType RaiserType, TModuleHandle ModuleHandle);

}  // namespace qm::crashreport
