// The process's three lists of hooks.
#include "crashreport/capture/hook_lists.h"

#include "crashreport/capture/hook_mappings.h"

namespace qm::crashreport {

TPatchedProcedures& PatchedProcedures() {
  static TPatchedProcedures patched;
  return patched;
}

TImportPatches& HookedImports() {
  static TImportPatches imports;
  return imports;
}

THookedMethodsList& HookedMethods() {
  static THookedMethodsList methods(SlotInLoadedModule);
  return methods;
}

void InitHookLists() {
  HookedImports();
  HookedMethods();
  PatchedProcedures();
}

void RemoveAllHooks() {
  // Every write on one reading of the process's mappings.
  const TMappingsBatch hooksRemoved;
  HookedImports().RemoveAll();
  HookedMethods().RemoveAll();
  PatchedProcedures().RemoveAll();
}

}  // namespace qm::crashreport
