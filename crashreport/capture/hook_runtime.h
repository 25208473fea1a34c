// The C++ runtime's own exception routines, diverted through code patches:
// the routine that throws and the routine that ends a catch block, in the
// loaded runtime library itself. Every throw and every catch of the
// process reaches them, whichever module makes it, a module loaded later
// included, and so does a routine that stands in front of them (the
// address checker's wrapper of the throw routine calls on into the
// runtime's). The patches are recorded with every other hook and undone at
// "EHook.Done".
#pragma once

#include <atomic>

namespace qm::crashreport {

// The routine of that name in the loaded C++ runtime (the library that
// holds std::terminate), not one that stands in front of it; null when
// there is none.
const void* RuntimeExceptionRoutine(const char* name);

// Patches the runtime's routine of that name to jump to Hook, with the
// trampoline stored in CallOn before the jump is live. False, leaving the
// routine as it was, when it cannot be patched: the library then learns of
// exceptions only where they end uncaught or are handed over.
bool HookRuntimeExceptionRoutine(const char* name, const void* Hook, std::atomic<const void*>& CallOn);

}  // namespace qm::crashreport
