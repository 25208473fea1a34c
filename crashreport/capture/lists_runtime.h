// The library's process-wide registers. Start-up creates them before any
// thread of the program runs and shut-down frees them after the last one
// ended; in between they are only read through these pointers. The
// threads' register is the exception: a thread started just before
// shut-down (a detached one opening a document, say) registers and leaves
// whenever it runs, so that register, made once, lives as long as the
// process and shut-down only empties it.
#pragma once

#include <memory>

#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/lists_threads.h"

namespace qm::crashreport {

extern std::unique_ptr<TCrashModulesList> RegisteredModules;
extern std::unique_ptr<TCrashProcessesList> RunningProcesses;
extern TCrashThreadsList* KnownThreads;

// Creates the three registers, registers the module this library runs in
// and puts the calling thread (the main thread) into KnownThreads.
void CreateRuntimeLists();
// Frees the modules' and processes' registers and empties the threads'.
void FreeRuntimeLists();

// An entry for the calling thread: identifier, handle and stack top.
TCrashThreadInfo CurrentThreadEntry();

}  // namespace qm::crashreport
