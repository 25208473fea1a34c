// Adding one row to a call stack as a scan or an unwind finds it: naming it
// (from debug information or only by its module), keeping it only when its
// kind is wanted, and honouring the skip count, the row limit of the request
// and the list's own limit.
#pragma once

#include <cstdint>

#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

struct TStackScanServices;

struct TStackRowRequest {
  uint32_t ThreadID = 0;
  bool RunningThread = true;
  bool UseDebugInfo = true;
  int SkipCount = -1;  // -1: nothing skipped and no limit
  int MaxCount = 0;
  TCrashDebugDetails Details = kAllDebugDetails;
  // The library's own rows named in full (see TStackScanServices).
  bool NameLibraryUnits = false;
};

class TStackRowAdder {
public:
  TStackRowAdder(TCrashStackList& List, const TStackScanServices& Services, TStackRowRequest Request)
      : fList(List), fServices(Services), fRequest(Request) {}

  // The raise address (ErrorRow) is kept whatever its kind.
  void AddRow(uintptr_t Address, bool ErrorRow);

private:
  void FillWithoutDebugInfo(uintptr_t Address, bool ErrorRow, TCrashDebugInfo& Row);

  TCrashStackList& fList;
  const TStackScanServices& fServices;
  TStackRowRequest fRequest;
  int fSeen = 0;
  int fAdded = 0;
};

}  // namespace qm::crashreport
