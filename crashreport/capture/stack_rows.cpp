// One row of a call stack (see stack_rows.h).
#include "crashreport/capture/stack_rows.h"

#include <memory>
#include <string>

#include "crashreport/capture/stack_scan.h"

namespace qm::crashreport {

// Turns one address into at most one row: list limit, naming, kind filter, then skip count and
// request limit. The kind is known only after naming, so a row may be filled and then dropped. The
// counters run across calls, so one adder must serve a whole stack.
void TStackRowAdder::AddRow(uintptr_t Address, bool ErrorRow) {
  if (fList.Count() >= TCrashStackList::kMaximumRows) return;
  auto row = std::make_unique<TCrashDebugInfo>();
  if (fRequest.UseDebugInfo && fServices.FillDebugInfo)
    fServices.FillDebugInfo(Address, fRequest.ThreadID, *row, fRequest.RunningThread, ErrorRow,
                            fRequest.NameLibraryUnits);
  else
    FillWithoutDebugInfo(Address, ErrorRow, *row);
  if (!ErrorRow && !fRequest.Details.Contains(row->DebugDetail)) return;
  // Rows refused for their kind never reach fSeen. With SkipCount 2 and MaxCount 3, the first two
  // accepted rows are passed over and the next three added.
  const bool wanted =
      fRequest.SkipCount == -1 || (fSeen >= fRequest.SkipCount && fAdded < fRequest.MaxCount);
  if (wanted) {
    fList.Add(std::move(row));
    ++fAdded;
  }
  ++fSeen;
}

void TStackRowAdder::FillWithoutDebugInfo(uintptr_t Address, bool ErrorRow, TCrashDebugInfo& Row) {
  Row.DebugDetail = TCrashDebugDetail::ddModule;
  Row.RunningThread = fRequest.RunningThread;
  Row.ErrorLine = ErrorRow;
  Row.ThreadID = fRequest.ThreadID;
  Row.Addr = Address;
  TModuleHandle handle = 0;
  std::string fileName;
  if (fServices.ModuleOfAddress && fServices.ModuleOfAddress(Address, handle, fileName)) {
    auto module = std::make_unique<TCrashModuleInfo>();
    module->Handle = handle;
    module->Name = fileName;
    Row.ModuleInfo = fList.KeepModuleInfo(std::move(module));
  }
}

}  // namespace qm::crashreport
