// Turning the tracker's leaks into one report.
#include "crashreport/capture/leak_report.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/leak_tracker.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_internalerror.h"

namespace qm::crashreport {
namespace {

// Gathers the leaks that the tracker passes on one by one into a single exception. The start hook
// clears the totals and opens a row list, each leak adds its rows and sizes, and the end hook
// gives message, address and rows to the handler. The module's texts reach this late report
// through a file whose name is kept twice: in a locked global for saving and deleting, and in the
// report for loading. Failures while collecting or showing leaks end in ReportInternalError and do
// not reach the tracker.
constexpr std::size_t kMaximumLeakTypeLength = 64;

// Relies on the order of the enumerators: ddProcedure and whatever ranks above it count as naming
// a procedure.
bool HasProcedure(TCrashDebugDetail detail) { return detail >= TCrashDebugDetail::ddProcedure; }

// The hand-over file's name, kept from start-up to after the tracker's
// shut-down.
std::mutex gHandOverLock;
std::string gHandOverFileName;

std::string HandOverFileName() {
  std::lock_guard lock(gHandOverLock);
  return gHandOverFileName;
}

}  // namespace

void ReportLeakCentrally(const EMemoryLeak& Leak, uintptr_t Address, TCrashStackList& CallStack) {
  SetLeakReportRunning(true);
  // Clears the flag in a destructor, so that it is reset even when the handler leaves by an
  // exception.
  struct TLeave {
    ~TLeave() { SetLeakReportRunning(false); }
  } leave;
  // A leak is no fault of the processor's state: no assembler, no registers.
  TCrashModuleOptionsEx& options = CurrentCrashLogOptions();
  TLogOptions logOptions = options.LogOptions();
  logOptions.Exclude(TLogOption::loSaveAssemblerAndCPUSections);
  options.SetLogOptions(logOptions);
  TRaisedException raised;
  // Leak and CallStack are only lent: raised holds their addresses, and both belong to the caller.
  raised.Obj = &Leak;
  raised.Addr = Address;
  raised.IsFrameworkException = true;
  raised.CallStack = &CallStack;
  raised.ModuleHandle = LibraryModuleHandle();
  HandleRaisedException(raised);
}

TLeakTexts LeakTextsOf(const TCrashModuleOptions& Options) {
  TLeakTexts texts;
  texts.LeakCaption = Options.GetExpandedCustomizedText(TMessageType::mtCallStack_LeakCaption);
  texts.LeakSize = Options.GetExpandedCustomizedText(TMessageType::mtCallStack_LeakSize);
  texts.LeakCount = Options.GetExpandedCustomizedText(TMessageType::mtCallStack_LeakCount);
  texts.MemoryOverrun = Options.GetExpandedCustomizedText(TMessageType::mtException_LeakMemoryOverrun);
  texts.MultiFree = Options.GetExpandedCustomizedText(TMessageType::mtException_LeakMultiFree);
  return texts;
}

// With the default texts, 72 bytes in 3 blocks read "Memory Leak: Total size=72 - Count=3".
std::string LeakMessage(const TLeakTexts& Texts, uint32_t TotalSize, uint32_t TotalCount) {
  // Totals are unsigned: a total above 2 GB must not read as negative.
  return Texts.LeakCaption + ": " + Texts.LeakSize + "=" + std::to_string(TotalSize) + " - " + Texts.LeakCount +
         "=" + std::to_string(TotalCount);
}

TLeakReport::TLeakReport(TLeakRowLookup Lookup, TLeakReportHandler Handler, TLeakTexts Texts)
    : fLookup(std::move(Lookup)),
      fHandler(Handler ? std::move(Handler) : TLeakReportHandler(ReportLeakCentrally)),
      fTexts(std::move(Texts)) {}

void TLeakReport::Internal_ResetLeaks() {
  try {
    fLeakTotalSize = 0;
    fLeakTotalCount = 0;
    fLeakAddress = kLeakAddressNotSet;
    // The presence of this list is what lets Internal_AddLeak accept leaks.
    fLeakCallStack = std::make_unique<TCrashStackList>();
    // Gone with the library's shut-down; the leaks' rows are looked up now.
    BuildLibraryUnitNames();
    // Written by the library's shut-down, before the last units stopped.
    std::error_code missing;
    // When the file is absent or does not load, the texts the report already has stay in force.
    // The error_code form of exists reports a failed query without throwing.
    if (fOptions != nullptr && !fHandOverFileName.empty() && std::filesystem::exists(fHandOverFileName, missing) &&
        fOptions->LoadFromFile(fHandOverFileName))
      fTexts = LeakTextsOf(*fOptions);
  } catch (...) {
    ReportInternalError("Internal_ResetLeaks");
  }
}

void TLeakReport::Internal_AddLeak(const std::string& TypeName, uint32_t Size, uint32_t Count,
                                   std::span<const uintptr_t> Addresses) {
  try {
    if (!fLeakCallStack || Addresses.empty()) return;
    const std::vector<uintptr_t> addresses(Addresses.begin(), Addresses.end());
    // The rows come first, because they decide whether the leak counts; one that is left out must
    // not change the totals or the shared address.
    if (!AddLeakRows(TypeName, Size, Count, addresses)) return;
    fLeakTotalSize = AddLeakTotals(fLeakTotalSize, Size);
    fLeakTotalCount = AddLeakTotals(fLeakTotalCount, Count);
    // Leaks at A and A leave A; a leak at B then turns it into 0, and 0 stays whatever follows.
    if (fLeakAddress == kLeakAddressNotSet) fLeakAddress = addresses.front();
    else if (fLeakAddress != addresses.front()) fLeakAddress = 0;
  } catch (...) {
    ReportInternalError("Internal_AddLeak");
  }
}

// Looks up the addresses from the innermost outwards and adds a row for each that names a
// procedure. The result is also false when none of them does.
bool TLeakReport::AddLeakRows(const std::string& TypeName, uint32_t Size, uint32_t Count,
                              std::span<const uintptr_t> Addresses) {
  bool decided = false;
  for (std::size_t i = 0; i < Addresses.size(); ++i) {
    auto row = std::make_unique<TCrashDebugInfo>();
    if (fLookup) fLookup(Addresses[i], *row, i == 0);
    if (!HasProcedure(row->DebugDetail)) continue;
    if (!decided) {
      // The innermost frame that names a procedure decides for the whole
      // leak: without a source line there is nothing to point the user at.
      if (row->DebugDetail != TCrashDebugDetail::ddSourceCode) return false;
      decided = true;
    }
    row->IsALeak = true;
    // Cuts a longer name to its first 64 characters; a shorter one is kept whole.
    row->LeakType = TypeName.substr(0, kMaximumLeakTypeLength);
    row->LeakSize = Size;
    row->LeakCount = Count;
    fLeakCallStack->Add(std::move(row));
  }
  return decided;
}

void TLeakReport::Internal_ShowLeaks() {
  // Taken out of the member first, so the rows are released on every way out, also when the
  // handler throws. LeakCallStack() is null from here on, even while the handler runs.
  std::unique_ptr<TCrashStackList> callStack = std::move(fLeakCallStack);
  if (fLeakTotalSize == 0 || !callStack || callStack->Count() == 0) return;
  try {
    const EMemoryLeak leak(LeakMessage(fTexts, fLeakTotalSize, fLeakTotalCount));
    if (fHandler) fHandler(leak, fLeakAddress, *callStack);
  } catch (...) {
    ReportInternalError("Internal_ShowLeaks");
  }
}

void TLeakReport::RaiseMemoryOverrun() const { throw EMemoryOverrun(fTexts.MemoryOverrun); }

void TLeakReport::RaiseMultiFree() const { throw EMultiFree(fTexts.MultiFree); }

void TLeakReport::InstallHooks(TLeakTracker& Tracker) {
  // The exception passes through the tracker's free or reallocation call to the code that made it.
  // The error number is not needed, as each of the two hooks serves one kind of error.
  Tracker.Hooks.Overrun = [this](int) { RaiseMemoryOverrun(); };
  Tracker.Hooks.SecondFree = [this](int) { RaiseMultiFree(); };
  Tracker.Hooks.LeakListStart = [this] { Internal_ResetLeaks(); };
  Tracker.Hooks.EachLeak = [this](const std::string& TypeName, uint32_t Size, uint32_t Count,
                                  const TLeakStack& AllocStack) {
    Internal_AddLeak(TypeName, Size, Count, AllocStack);
  };
  Tracker.Hooks.LeakListEnd = [this] { Internal_ShowLeaks(); };
}

// Options is kept as a plain pointer and not owned, so it has to live until Internal_ResetLeaks
// has run.
void TLeakReport::SetOptionsHandOver(TCrashModuleOptions* Options, std::string FileName) {
  fOptions = Options;
  fHandOverFileName = std::move(FileName);
}

void InstallLeakReportHooks(TLeakTracker& Tracker, TLeakReport& Report, TCrashModuleOptions& Options,
                            std::string HandOverFileName) {
  {
    std::lock_guard lock(gHandOverLock);
    // Copied before the parameter is moved into the report two lines on; afterwards it could no
    // longer be relied on to hold the name.
    gHandOverFileName = HandOverFileName;
  }
  Report.SetOptionsHandOver(&Options, std::move(HandOverFileName));
  Report.InstallHooks(Tracker);
  Tracker.Hooks.AfterShutDown = DeleteLeakOptionsFile;
}

// Without a name nothing is written, which is the case before the hooks are installed and after
// DeleteLeakOptionsFile.
bool SaveLeakOptionsFile(const TCrashModuleOptions& Options) {
  const std::string fileName = HandOverFileName();
  return !fileName.empty() && Options.SaveToFile(fileName);
}

void DeleteLeakOptionsFile() {
  // The tracker's last act: the hand-over is over.
  std::string fileName;
  {
    std::lock_guard lock(gHandOverLock);
    // Reads and clears the name in one locked step, so a second call finds it empty and removes
    // nothing.
    fileName = std::exchange(gHandOverFileName, {});
  }
  std::error_code ignored;
  if (!fileName.empty()) std::filesystem::remove(fileName, ignored);
}

}  // namespace qm::crashreport
