// The library's process-wide registers. Start-up creates them before any
// thread of the program runs and shut-down frees them after the last one
// ended; in between they are only read through these pointers.
#pragma once

#include <memory>

#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/lists_threads.h"

namespace qm::crashreport {

extern std::unique_ptr<TCrashModulesList> RegisteredModules;
extern std::unique_ptr<TCrashProcessesList> RunningProcesses;
extern std::unique_ptr<TCrashThreadsList> KnownThreads;

// Creates the three registers, registers the module this library runs in
// and puts the calling thread (the main thread) into KnownThreads.
void CreateRuntimeLists();
// Frees the three registers.
void FreeRuntimeLists();

// An entry for the calling thread: identifier, handle and stack top.
TCrashThreadInfo CurrentThreadEntry();

}  // namespace qm::crashreport
