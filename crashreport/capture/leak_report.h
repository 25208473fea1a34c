// The leak report: the hooks a leak tracker (leak_tracker.h) calls at
// shut-down, which turn every leak into call-stack rows and report all of
// them together as one EMemoryLeak, and the hooks that turn an overrun or a
// second free into an exception raised from inside the tracker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

class TCrashModuleOptions;
class TLeakTracker;

class EMemoryLeak : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
class EMemoryOverrun : public EMemoryLeak {
public:
  using EMemoryLeak::EMemoryLeak;
};
class EMultiFree : public EMemoryLeak {
public:
  using EMemoryLeak::EMemoryLeak;
};

// The texts of a leak report; the defaults are those in force before the
// central handler has copied a module's texts.
struct TLeakTexts {
  std::string LeakCaption = "Memory Leak";
  std::string LeakSize = "Total size";
  std::string LeakCount = "Count";
  std::string MemoryOverrun = "Memory Overrun leak";
  std::string MultiFree = "Multi Free memory leak";
};

// The texts as a module's options give them, variables expanded.
TLeakTexts LeakTextsOf(const TCrashModuleOptions& Options);

// "<caption>: <size text>=<total size> - <count text>=<total count>".
std::string LeakMessage(const TLeakTexts& Texts, uint32_t TotalSize, uint32_t TotalCount);

inline constexpr uintptr_t kLeakAddressNotSet = ~uintptr_t{0};

// Fills the row of one allocation address (the location lookup);
// FirstRow is set for the innermost address of a leak only.
using TLeakRowLookup = std::function<void(uintptr_t Addr, TCrashDebugInfo& Row, bool FirstRow)>;
// Hands the whole report to the exception-handling path, with the leaks'
// rows as its call stack.
using TLeakReportHandler =
    std::function<void(const EMemoryLeak& Leak, uintptr_t Address, TCrashStackList& CallStack)>;

// The report's way through the central handler, as any exception: the
// leak's rows are its call stack and Address its address; the raising
// thread's steps are skipped and the log gets no assembler or processor
// sections.
void ReportLeakCentrally(const EMemoryLeak& Leak, uintptr_t Address, TCrashStackList& CallStack);

class TLeakReport {
public:
  // Without a Handler the report goes through ReportLeakCentrally.
  TLeakReport(TLeakRowLookup Lookup, TLeakReportHandler Handler = {}, TLeakTexts Texts = {});

  // The hooks of the tracker, in the order the tracker calls them.
  void Internal_ResetLeaks();
  // A leak whose first row with a procedure has no source line is left out
  // of the report and of the totals.
  void Internal_AddLeak(const std::string& TypeName, uint32_t Size, uint32_t Count,
                        std::span<const uintptr_t> Addresses);
  // Reports nothing when no leak was kept; the rows are released either way.
  void Internal_ShowLeaks();
  [[noreturn]] void RaiseMemoryOverrun() const;
  [[noreturn]] void RaiseMultiFree() const;

  // Sets the tracker's overrun, second-free and leak-list hooks to this
  // report's procedures. The report outlives the tracker's shut-down.
  void InstallHooks(TLeakTracker& Tracker);
  // The options that Internal_ResetLeaks loads back from the hand-over file
  // (see InstallLeakReportHooks), when that file exists; the report's texts
  // then come from them.
  void SetOptionsHandOver(TCrashModuleOptions* Options, std::string FileName);

  uint32_t LeakTotalSize() const { return fLeakTotalSize; }
  uint32_t LeakTotalCount() const { return fLeakTotalCount; }
  // The first allocation address shared by every leak added: kLeakAddressNotSet
  // before the first, 0 once two leaks differ.
  uintptr_t LeakAddress() const { return fLeakAddress; }
  // Null outside Internal_ResetLeaks .. Internal_ShowLeaks.
  const TCrashStackList* LeakCallStack() const { return fLeakCallStack.get(); }

private:
  // False when the leak is to be left out.
  bool AddLeakRows(const std::string& TypeName, uint32_t Size, uint32_t Count, std::span<const uintptr_t> Addresses);

  TCrashModuleOptions* fOptions = nullptr;
  std::string fHandOverFileName;
  TLeakRowLookup fLookup;
  TLeakReportHandler fHandler;
  TLeakTexts fTexts;
  std::unique_ptr<TCrashStackList> fLeakCallStack;
  uint32_t fLeakTotalSize = 0;
  uint32_t fLeakTotalCount = 0;
  uintptr_t fLeakAddress = kLeakAddressNotSet;
};

// The options hand-over file. The leak report is made after every unit of
// the program has stopped, the library's own state included: the library's
// shut-down saves the module's options to a file of this process, the
// report loads them back, and the tracker deletes the file after its own
// shut-down.
//
// The library's start-up step when a leak tracker runs: the report's hooks
// on the tracker (its after-shut-down hook deletes the file), the file's
// name kept for the shut-down, and Options (the module's) as the object the
// report loads them into.
void InstallLeakReportHooks(TLeakTracker& Tracker, TLeakReport& Report, TCrashModuleOptions& Options,
                            std::string HandOverFileName);
// The library's shut-down step: with hooks installed, the options are saved
// to the hand-over file; false when nothing was saved.
bool SaveLeakOptionsFile(const TCrashModuleOptions& Options);
// Deletes the hand-over file, whatever the outcome, and forgets its name.
void DeleteLeakOptionsFile();

}  // namespace qm::crashreport
