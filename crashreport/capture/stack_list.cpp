// The owning list of call-stack rows (see stack_list.h).
#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

// Keeps the rows of a report in call order, each in its own heap block, so a pointer from GetItem
// survives additions and other rows' deletion and ends with its own row. Rows hold bare pointers
// to module descriptions. Those handed to KeepModuleInfo sit in a second vector that Delete leaves
// alone.
TCrashDebugInfo* TCrashStackList::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FRows[static_cast<std::size_t>(Index)].get() : nullptr;
}

void TCrashStackList::Add(std::unique_ptr<TCrashDebugInfo> Row) { FRows.push_back(std::move(Row)); }

void TCrashStackList::AddFrom(const TCrashDebugInfo& Source) {
  auto row = std::make_unique<TCrashDebugInfo>();
  row->DebugDetail = Source.DebugDetail;
  row->ModuleInfo = Source.ModuleInfo;
  row->Addr = Source.Addr;
  row->UnitName = Source.UnitName;
  row->ClassName = Source.ClassName;
  row->ProcedureName = Source.ProcedureName;
  row->Line = Source.Line;
  Add(std::move(row));
}

void TCrashStackList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  // Later rows move down by one, which is why the loops that delete while walking go from the last
  // row to the first.
  FRows.erase(FRows.begin() + Index);
}

void TCrashStackList::Clear() {
  FRows.clear();
  FModuleStandIns.clear();
}

TCrashModuleInfo* TCrashStackList::KeepModuleInfo(std::unique_ptr<TCrashModuleInfo> Module) {
  // Growth of the vector moves the owning pointers, not the descriptions, so the returned address
  // holds until Clear.
  FModuleStandIns.push_back(std::move(Module));
  return FModuleStandIns.back().get();
}

bool IsDetailedRow(const TCrashDebugInfo& Row) {
  return Row.DebugDetail == TCrashDebugDetail::ddProcedure ||
         Row.DebugDetail == TCrashDebugDetail::ddUnitAndProcedure ||
         Row.DebugDetail == TCrashDebugDetail::ddSourceCode;
}

TCrashDebugDetails CallStackDetailsShown(TCallStackOptions Options) {
  TCrashDebugDetails shown{TCrashDebugDetail::ddSourceCode};
  if (Options.Contains(TCallStackOption::csoShowDLLs)) shown.Include(TCrashDebugDetail::ddProcedure);
  if (Options.Contains(TCallStackOption::csoShowPackages)) shown.Include(TCrashDebugDetail::ddUnitAndProcedure);
  return shown;
}

}  // namespace qm::crashreport
