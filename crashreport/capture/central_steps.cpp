// The tables of steps and services lent to the central handler, and this
// library's own services.
#include "crashreport/capture/central_steps.h"

#include <mutex>
#include <span>

#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/stack_live.h"
#include "crashreport/capture/stack_scan.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/sysinfo_processes.h"

namespace qm::crashreport {
namespace {

// Holds two process-wide tables, the report side's steps and the diagnosis services, behind one
// lock. Readers receive copies, so a report in progress keeps the functions it started with while
// a table changes; objects the copies point to, such as the dialog state, are still shared and
// must outlive their use. The steps start empty, whereas the services start with functions that
// connect the handler to this library's module lists, stack builders and thread list.
std::mutex gTablesLock;

TCentralReportSteps& ReportStepsTable() {
  static TCentralReportSteps steps;
  return steps;
}

TCentralHandlerServices& ServicesTable() {
  static TCentralHandlerServices services = DefaultCentralHandlerServices();
  return services;
}

bool HasOwnDebugData(const TCrashModuleInfo* info) {
  return info != nullptr && info->ExtraInformation.DebugInformation != nullptr;
}

const TCrashModuleOptions* OptionsOf(const TCrashModuleInfo* info) {
  return info != nullptr ? info->ExtraInformation.Options.get() : nullptr;
}

TModuleChoice ChooseModuleOfRegister(uintptr_t addr, TModuleHandle moduleHandle) {
  const TModuleHandle library = LibraryModuleHandle();
  // The fall-back is the library's own module, unless moduleHandle is that very module; then it is
  // the main program.
  TCrashModuleInfo* fallback = FindModuleInfo(moduleHandle == library ? MainModuleHandle() : library);
  TCrashModuleInfo* info = addr != 0 ? FindModuleInfoAt(addr) : nullptr;
  // Candidates are tried in order: the module at the address, the one of moduleHandle, the
  // fall-back. The first two need debug data to be kept.
  if (!HasOwnDebugData(info))
    info = FindModuleInfo(moduleHandle);
  if (!HasOwnDebugData(info))
    info = fallback;
  if (OptionsOf(info) == nullptr)
    info = fallback;
  const TCrashModuleOptions* options = OptionsOf(info);
  if (options == nullptr)
    return {};
  // The flag is read from the module chosen so far, which may thus hand the decision to the
  // fall-back.
  if (options->BehaviourOptions().Contains(TBehaviourOption::boUseMainModuleOptions) && HasOwnDebugData(fallback) &&
      OptionsOf(fallback) != nullptr)
    info = fallback;
  // info may have just changed, so its options are fetched again. The pointer is borrowed from the
  // module's entry, not copied.
  return {OptionsOf(info), info->Name};
}

void AppendStackCopy(TCrashStackList& list, const TCrashThreadInfo& thread, const uint8_t* words, std::size_t size,
                     uintptr_t instruction) {
  const TStackCopyMemory memory(std::span<const uint8_t>(words, size), ProcessStackMemory());
  TStackScanServices services = ProcessStackScanServices();
  services.Memory = &memory;
  // The scan runs over the copy's own addresses: 0x200 bytes copied to 0x5000 are scanned from
  // 0x5000 to 0x5200. The words must stay in place until the call returns.
  const auto first = reinterpret_cast<uintptr_t>(words);
  AppendStackFrames(list, instruction, first, first + size, thread.ID, true, true, true, -1, 0, kAllDebugDetails,
                    services);
}

std::unique_ptr<TCrashThreadsList> SnapshotOfKnownThreads() {
  // Without a list the result is an empty list, not null, so callers can go through it unchecked.
  if (!KnownThreads)
    return std::make_unique<TCrashThreadsList>();
  return std::make_unique<TCrashThreadsList>(*KnownThreads);
}

}  // namespace

bool TDialogStateLink::Complete() const {
  return DialogTypeToShow && SendErrorReport && AttachScreenshot && CopyReportToClipboard && UserCancelled &&
         ShownAgain && DuplicateReport && TerminateApplication && ErrorCount;
}

void ChangeCentralReportSteps(const std::function<void(TCentralReportSteps& steps)>& change) {
  std::lock_guard lock(gTablesLock);
  // change runs with the lock held, and the lock is not recursive: it must not call the functions
  // here that read or replace either table.
  change(ReportStepsTable());
}

TCentralReportSteps CentralReportSteps() {
  std::lock_guard lock(gTablesLock);
  return ReportStepsTable();
}

// Takes no lock itself, because ServicesTable calls it on first use while the lock is already
// held.
TCentralHandlerServices DefaultCentralHandlerServices() {
  TCentralHandlerServices services;
  services.ChooseModule = ChooseModuleOfRegister;
  services.BuildCallStack = [](uintptr_t addr, uintptr_t stackPoint, uintptr_t topOfStack, uint32_t threadID) {
    // A throw noted with the unwinder needs no scan of the stack.
    std::vector<uintptr_t> frames;
    if (ReportedThrowFrames(threadID, addr, frames))
      return BuildUnwoundCallStack(addr, frames, threadID);
    return BuildCallStack(addr, stackPoint, topOfStack, threadID);
  };
  services.AppendStoppedThreadStack = AppendStackCopy;
  services.AddCallerStack = [](TCrashStackList& list, const TCrashThreadInfo& thread) {
    AddCallerStack(list, thread);
  };
  services.SnapshotThreads = SnapshotOfKnownThreads;
  services.DropChangedModules = [] {
    if (RegisteredModules)
      DropChangedModules(*RegisteredModules);
  };
  services.RefreshModulesAndProcesses = [] {
    RefreshModulesList();
    RefreshProcessesList();
  };
  // Hands out a borrowed pointer, null while there is no list; RegisteredModules remains the
  // owner.
  services.ModulesList = [] { return RegisteredModules.get(); };
  services.ApplicationVersion = [] { return ApplicationVersion(); };
  services.DeleteFileForced = [](const std::string& fileName) { return DeleteFileForced(fileName); };
  return services;
}

// Replaces the whole table. To change one service, start from a copy of the current or default
// table, or the others end up empty.
void SetCentralHandlerServices(TCentralHandlerServices services) {
  std::lock_guard lock(gTablesLock);
  ServicesTable() = std::move(services);
}

TCentralHandlerServices CentralHandlerServices() {
  std::lock_guard lock(gTablesLock);
  return ServicesTable();
}

}  // namespace qm::crashreport
