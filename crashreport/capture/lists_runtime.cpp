// The process-wide registers and their life.
#include "crashreport/capture/lists_runtime.h"

#include <pthread.h>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_threads.h"

namespace qm::crashreport {

std::unique_ptr<TCrashModulesList> RegisteredModules;
std::unique_ptr<TCrashProcessesList> RunningProcesses;
std::unique_ptr<TCrashThreadsList> KnownThreads;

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
  KnownThreads = std::make_unique<TCrashThreadsList>();
  RegisterModuleByHandle(*RegisteredModules, LibraryModuleHandle());
  KnownThreads->Add(CurrentThreadEntry());
}

void FreeRuntimeLists() {
  KnownThreads.reset();
  RunningProcesses.reset();
  RegisteredModules.reset();
}

}  // namespace qm::crashreport
