// The process's three lists of hooks.
#include "crashreport/capture/hook_lists.h"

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
  HookedImports().RemoveAll();
  HookedMethods().RemoveAll();
  PatchedProcedures().RemoveAll();
}

}  // namespace qm::crashreport
