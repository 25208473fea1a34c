// What the assembler section asks of the rest of the library: the process's
// memory, and the location lookup that turns a code address into module,
// unit, class, procedure and line (the lookup that also loads a module's
// other debug data when it first needs it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/report/asmsection_memory.h"

namespace qm::crashreport {

using TLocationLookup = std::function<bool(uintptr_t Address, TCrashDebugInfo& Row)>;

struct TAsmSectionSources {
  const TProcessMemory& Memory;
  TLocationLookup LookupWithOtherDebugData;  // may be empty: no names then
  bool LongMode = false;                     // the code is 64-bit
};

// True when the lookup found a row with at least a procedure for Address.
bool LookupProcedure(const TAsmSectionSources& Sources, uintptr_t Address, TCrashDebugInfo& Row);

// The row's unit name without its extension, class name and procedure
// name, the non-empty ones joined by ".".
std::string JoinedName(const TCrashDebugInfo& Row);

// The disassembler callbacks of the section; Param is the section's
// TAsmSectionSources. Jump, call and address operands become procedure
// names (with the line when the target is inside a procedure) or the class
// name of the object they point at.
void DisAsmNameCallback(void* Param, const uint8_t* ValueAddress, uintptr_t Target,
                        std::string& Result);
// Unsigned 4-byte immediates get the text they point to as a comment.
void DisAsmStringCallback(void* Param, const uint8_t* ValueAddress, int32_t OperandSize,
                          bool Sigend, std::string& Result);

}  // namespace qm::crashreport
