// The process-wide registers and their life.
#include "crashreport/capture/lists_runtime.h"

#include <pthread.h>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_threads.h"

namespace qm::crashreport {

// Defines the process-wide registers and ties their life to start-up and shut-down.
// CreateRuntimeLists must run before they are used, and it builds the module register before
// registering the library's own module in it. FreeRuntimeLists destroys two of them but only
// empties KnownThreads.
std::unique_ptr<TCrashModulesList> RegisteredModules;
std::unique_ptr<TCrashProcessesList> RunningProcesses;
TCrashThreadsList* KnownThreads = nullptr;

// All three values describe the caller, so this has to run on the thread being registered.
TCrashThreadInfo CurrentThreadEntry() {
  TCrashThreadInfo entry = TCrashThreadsList::NewItem();
  entry.ID = KernelThreadIDOfCaller();
  entry.Handle = static_cast<uintptr_t>(pthread_self());
  entry.TopOfStack = GetStackTop();
  return entry;
}

void CreateRuntimeLists() {
  RegisteredModules = std::make_unique<TCrashModulesList>();
  RunningProcesses = std::make_unique<TCrashProcessesList>();
  // A repeated start keeps the same object, so pointers that late threads hold to it stay valid.
  if (KnownThreads == nullptr)
    KnownThreads = new TCrashThreadsList();
  else
    KnownThreads->Clear();
  RegisterModuleByHandle(*RegisteredModules, LibraryModuleHandle());
  KnownThreads->Add(CurrentThreadEntry());
}

void FreeRuntimeLists() {
  if (KnownThreads != nullptr) KnownThreads->Clear();
  RunningProcesses.reset();
  RegisteredModules.reset();
}

}  // namespace qm::crashreport
