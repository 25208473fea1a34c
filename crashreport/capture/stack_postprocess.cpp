// Post-processing of the rows one scan added (see PostProcessFrames in
// stack_scan.h). A scan finds every return address still on the stack,
// including those of calls that have returned long ago; these passes hide
// the rows most likely to be such leftovers, and then name the rest as
// reports show them.
#include "crashreport/capture/stack_scan.h"

#include <algorithm>

namespace qm::crashreport {
namespace {

void Hide(TCrashDebugInfo& row) { row.DebugDetail = TCrashDebugDetail::ddNone; }

bool IsFrameworkHandlerRow(const TCrashDebugInfo& row) {
  return row.ProcedureName.find("HandleException") != std::string::npos;
}

void DropUndetailedRows(TCrashStackList& list, int startIndex) {
  for (int i = list.Count() - 1; i >= startIndex; --i) {
    const TCrashDebugInfo& row = *list.GetItem(i);
    if (!IsDetailedRow(row) || IsFrameworkHandlerRow(row)) list.Delete(i);
  }
}

bool SameModule(const TCrashDebugInfo& a, const TCrashDebugInfo& b) {
  return b.ModuleInfo != nullptr && a.ModuleInfo->Handle == b.ModuleInfo->Handle;
}

// The next detailed row after `from` in the module of row `of`; -1 when none.
int NextDetailedRowOfModule(const TCrashStackList& list, int from, const TCrashDebugInfo& of) {
  for (int j = from + 1; j < list.Count(); ++j) {
    const TCrashDebugInfo& row = *list.GetItem(j);
    if (IsDetailedRow(row) && SameModule(of, row)) return j;
  }
  return -1;
}

void HideRepeatedAddresses(TCrashStackList& list, int startIndex) {
  for (int i = list.Count() - 2; i >= startIndex; --i) {
    TCrashDebugInfo& row = *list.GetItem(i);
    if (!IsDetailedRow(row) || row.ModuleInfo == nullptr) continue;
    const int j = NextDetailedRowOfModule(list, i, row);
    if (j < 0) continue;
    if (list.GetItem(j)->Addr == row.Addr) {
      Hide(row);
      continue;
    }
    const int k = NextDetailedRowOfModule(list, j, row);
    if (k >= 0 && list.GetItem(k)->Addr == row.Addr) Hide(row);
  }
}

// Rows a and b belong to one run of rows above a procedure's entry: the
// same thread and stack, and b does not lie inside a's procedure.
bool SameGroup(const TCrashDebugInfo& a, const TCrashDebugInfo& b) {
  if (a.ThreadID != b.ThreadID || a.RunningThread != b.RunningThread) return false;
  const bool insideSameProcedure = b.UnitName == a.UnitName && b.ClassName == a.ClassName &&
                                   b.ProcedureName == a.ProcedureName && b.ProcOffsetLine != 0;
  return !insideSameProcedure;
}

void HideRowsBeforeProcedureEntries(TCrashStackList& list, int startIndex) {
  for (int i = list.Count() - 1; i > startIndex; --i) {
    const TCrashDebugInfo& entry = *list.GetItem(i);
    if (entry.DebugDetail != TCrashDebugDetail::ddSourceCode || entry.ProcOffsetLine != 0) continue;
    int j = i - 1;
    while (j > startIndex && SameGroup(entry, *list.GetItem(j))) --j;
    if (SameGroup(entry, *list.GetItem(j))) continue;
    for (int hidden = j + 1; hidden < i; ++hidden) Hide(*list.GetItem(hidden));
  }
}

}  // namespace

void PostProcessFrames(TCrashStackList& List, int StartIndex, bool UseDebugInfo, bool InIDE) {
  if (StartIndex < 0) StartIndex = 0;
  if (InIDE && UseDebugInfo) DropUndetailedRows(List, StartIndex);
  HideRepeatedAddresses(List, StartIndex);
  HideRowsBeforeProcedureEntries(List, StartIndex);
}

void NameRowsAsShown(TCrashStackList& List, int StartIndex, TCrashDebugDetails Details, bool InIDE,
                     const TStackScanServices& Services) {
  if (!Services.FillDebugInfo) return;
  for (int i = List.Count() - 1; i >= std::max(StartIndex, 0); --i) {
    TCrashDebugInfo& row = *List.GetItem(i);
    if (!IsDetailedRow(row)) continue;
    TCrashDebugInfo shown;
    Services.FillDebugInfo(row.Addr, row.ThreadID, shown, row.RunningThread, row.ErrorLine, false);
    if (shown.DebugDetail == row.DebugDetail && shown.UnitName == row.UnitName &&
        shown.ProcedureName == row.ProcedureName)
      continue;
    row = std::move(shown);
    const bool unwanted = !Details.Contains(row.DebugDetail) || (InIDE && !IsDetailedRow(row));
    if (unwanted && !row.ErrorLine) List.Delete(i);
  }
}

}  // namespace qm::crashreport
