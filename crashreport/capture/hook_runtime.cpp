// Finding and patching the C++ runtime's exception routines.
#include "crashreport/capture/hook_runtime.h"

#include <dlfcn.h>

#include <exception>

#include "crashreport/capture/hook_code_patch.h"
#include "crashreport/capture/hook_errors.h"
#include "crashreport/capture/hook_lists.h"

namespace qm::crashreport {

const void* RuntimeExceptionRoutine(const char* name) {
  Dl_info runtime{};
  // Through the program's stub, where the address of a runtime routine is
  // one in the program.
  if (dladdr(SkipJumpStub(reinterpret_cast<const void*>(&std::terminate)), &runtime) == 0 ||
      runtime.dli_fname == nullptr)
    return nullptr;
  void* library = dlopen(runtime.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr)
    return nullptr;
  // Looked up in the runtime and what it depends on: a wrapper loaded in
  // front of it (the address checker's) is not among those.
  const void* routine = dlsym(library, name);
  dlclose(library);
  return routine;
}

bool HookRuntimeExceptionRoutine(const char* name, const void* Hook, std::atomic<const void*>& CallOn) {
  try {
    PatchedProcedures().HookProcedure(RuntimeExceptionRoutine(name), Hook, name, &CallOn);
    return true;
  } catch (const EHookError&) {
    return false;
  }
}

}  // namespace qm::crashreport
