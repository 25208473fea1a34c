// The process's hooks: its code patches, import patches and slot patches,
// each recorded where it was made, and all undone together at the
// library's last step ("EHook.Done"): imports, then slots, then code
// patches, the latest first.
#pragma once

#include "crashreport/capture/hook_code_patch.h"
#include "crashreport/capture/hook_elf_imports.h"
#include "crashreport/capture/hook_slots.h"

namespace qm::crashreport {

TPatchedProcedures& PatchedProcedures();
TImportPatches& HookedImports();
// Patches only slots inside loaded modules.
THookedMethodsList& HookedMethods();

// "EHook.Init": makes the three lists.
void InitHookLists();
// "EHook.Done": undoes every hook.
void RemoveAllHooks();

}  // namespace qm::crashreport
