// The rows of one report's call stacks: TCrashStackList owns its rows, and
// the stand-in module descriptions that rows built without debug
// information point at. CallStackDetailsShown says which rows a report
// shows.
#pragma once

#include <memory>
#include <vector>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/options_enums.h"

namespace qm::crashreport {

using TCrashDebugDetails = TOptionSet<TCrashDebugDetail, 1>;
inline constexpr TCrashDebugDetails kAllDebugDetails = TCrashDebugDetails::FromBits(0x1F);

class TCrashStackList {
public:
  // A list stops growing once it holds this many rows.
  static constexpr int kMaximumRows = 1025;

  TCrashStackList() = default;
  TCrashStackList(const TCrashStackList&) = delete;
  TCrashStackList& operator=(const TCrashStackList&) = delete;

  int Count() const { return static_cast<int>(FRows.size()); }
  // The row at index; nullptr outside the list.
  TCrashDebugInfo* GetItem(int Index) const;
  void Add(std::unique_ptr<TCrashDebugInfo> Row);
  // Appends a row with Source's detail, module, address, names and line;
  // every other field of the new row is zero.
  void AddFrom(const TCrashDebugInfo& Source);
  void Delete(int Index);
  void Clear();

  // Keeps a module description for the life of the list and returns it, so
  // that rows may point at it.
  TCrashModuleInfo* KeepModuleInfo(std::unique_ptr<TCrashModuleInfo> Module);

private:
  std::vector<std::unique_ptr<TCrashDebugInfo>> FRows;
  std::vector<std::unique_ptr<TCrashModuleInfo>> FModuleStandIns;
};

// Rows with a procedure, unit or line: the ones post-processing works on.
bool IsDetailedRow(const TCrashDebugInfo& Row);

// Source-code rows always; procedure rows with csoShowDLLs; unit and
// procedure rows with csoShowPackages. Module-only and hidden rows never.
TCrashDebugDetails CallStackDetailsShown(TCallStackOptions Options);

}  // namespace qm::crashreport
