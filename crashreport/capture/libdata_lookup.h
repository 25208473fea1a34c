// The first tier of the location lookup: a code offset of a module turned
// into unit, class, procedure and line through the debug tables embedded in
// that module's library data.
//
// The tables hold units in stored order, each with its code range and a line
// table; a unit may lie inside an earlier unit's range, and then the inner
// one answers. Damaged tables (counts, sizes or entries running past the
// data) make the lookup answer false instead of reading on.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/libdata_names.h"

namespace qm::crashreport {

struct TCLModuleDebugTables {
  std::span<const uint8_t> DebugInformation;
  TCLDebugNameContext Names;
  // Copies `count` bytes of the module's code at a code offset; false when
  // they are not readable. Used to see whether a procedure begins with a
  // stack frame.
  std::function<bool(uint32_t codeOffset, uint8_t* bytes, std::size_t count)> ReadCode;
};

struct TCLModuleDebugLocation {
  bool ModuleLevelOnly = false;  // found in one of the library's own units
  std::string UnitName;
  std::string ClassName;
  std::string ProcedureName;
  int32_t Line = 0;
  int32_t ProcOffsetLine = 0;  // lines from the procedure's first line; never negative
};

// False when no unit's range holds the offset, or the tables are damaged.
bool LookupModuleDebugData(const TCLModuleDebugTables& tables, uint32_t codeOffset,
                           const TCLLibraryUnitFilter& filter, TCLModuleDebugLocation& location);

}  // namespace qm::crashreport
