// One call-stack row: what the location lookup found for a code address,
// with the thread and leak facts the call-stack builder and the leak report
// add. Names are short strings of at most 255 characters.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

struct TCrashModuleInfo;

// How much of a row is known; the report shows only rows with a procedure.
enum class TCrashDebugDetail : uint8_t {
  ddNone = 0,  // also: a hidden row
  ddModule,
  ddProcedure,
  ddUnitAndProcedure,
  ddSourceCode,
};

inline constexpr std::size_t kMaximumRowNameLength = 255;

// A name as a row keeps it: at most kMaximumRowNameLength characters.
inline std::string TruncatedRowName(std::string name) {
  if (name.size() > kMaximumRowNameLength) name.resize(kMaximumRowNameLength);
  return name;
}

struct TCrashDebugInfo {
  TCrashDebugDetail DebugDetail = TCrashDebugDetail::ddNone;
  TCrashModuleInfo* ModuleInfo = nullptr;  // the module holding Addr; not owned
  uint32_t ThreadID = 0;
  bool RunningThread = false;  // from the thread's own stack, not a caller's copy
  bool ErrorLine = false;      // the raise address itself
  bool IsALeak = false;
  std::string LeakType;  // at most 64 characters
  uint32_t LeakSize = 0;
  uint32_t LeakCount = 0;
  uintptr_t Addr = 0;
  std::string UnitName;
  std::string ClassName;
  std::string ProcedureName;
  uint32_t Line = 0;            // 0 when unknown
  uint32_t ProcOffsetLine = 0;  // 0 on the procedure's first line
  std::string CustomMsg;
};

}  // namespace qm::crashreport
