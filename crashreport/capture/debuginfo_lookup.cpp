// The three lookup tiers (see debuginfo_lookup.h).
#include "crashreport/capture/debuginfo_lookup.h"

#include <strings.h>

#include <algorithm>

#include "crashreport/capture/debuginfo_exports.h"
#include "crashreport/capture/libdata_module.h"

namespace qm::crashreport {
namespace {

// Source names of other tool chains may hold either separator.
std::string WithoutPath(const std::string& name) {
  const std::size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Only the last dot counts, so a dotted unit name keeps its front part: "Data.Main.pas" gives
// "Data.Main".
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The row's line fields are unsigned: a plain cast would turn -1 into 4294967295, so negative
// values become 0, which the row reads as unknown.
uint32_t NotNegative(int32_t value) { return value < 0 ? 0 : uint32_t(value); }

// Tests run from the strongest fact to the weakest, and the first that holds decides. It reads the
// finished row, so the names, Line and ModuleInfo must be set before the call.
TCrashDebugDetail DetailOfNames(const TCrashDebugInfo& Row) {
  if (Row.Line != 0) return TCrashDebugDetail::ddSourceCode;
  if (!Row.UnitName.empty()) return TCrashDebugDetail::ddUnitAndProcedure;
  if (!Row.ProcedureName.empty()) return TCrashDebugDetail::ddProcedure;
  if (Row.ModuleInfo != nullptr) return TCrashDebugDetail::ddModule;
  return TCrashDebugDetail::ddNone;
}

// "Unit.Class.Method" -> class and method; "Class.Method" -> class and
// method, unless the first part is the unit itself; "Routine" -> routine.
void SplitProcedureOfSource(const std::string& name, TCrashDebugInfo& Row) {
  // Row.UnitName must already be set, because a name with a single dot is judged by comparing its
  // first part with the unit.
  const std::size_t firstDot = name.find('.');
  if (firstDot == std::string::npos) {
    Row.ClassName.clear();
    Row.ProcedureName = TruncatedRowName(name);
    return;
  }
  const std::string first = name.substr(0, firstDot), rest = name.substr(firstDot + 1);
  const std::size_t secondDot = rest.find('.');
  // With two or more dots the first part is dropped as the unit: "Main.TForm1.Click" gives class
  // "TForm1" and procedure "Click". Further dots stay in the procedure, so "A.B.C.D" gives "B" and
  // "C.D".
  if (secondDot != std::string::npos) {
    Row.ClassName = TruncatedRowName(rest.substr(0, secondDot));
    Row.ProcedureName = TruncatedRowName(rest.substr(secondDot + 1));
    return;
  }
  // In unit "Main.pas", "main.Run" is a plain routine "Run" without a class, while "TForm1.Click"
  // keeps "TForm1" as its class.
  const bool firstIsUnit = strcasecmp(first.c_str(), WithoutExtension(Row.UnitName).c_str()) == 0;
  Row.ClassName = firstIsUnit ? std::string() : TruncatedRowName(first);
  Row.ProcedureName = TruncatedRowName(rest);
}

}  // namespace

bool LookupModuleDebugData(uintptr_t Addr, TCrashDebugInfo& Row, const TCLAddressModule& module,
                           const TCLLibraryUnitFilter& filter) {
  // Addresses below the code section are turned away here, since the unsigned subtraction that
  // follows would wrap round to a huge offset.
  if (module.EmbeddedTables == nullptr || Addr < module.Handle + kCodeSectionStart) return false;
  const uintptr_t offset = Addr - module.Handle - kCodeSectionStart;
  TCLModuleDebugLocation location;
  // The tables take 32-bit offsets; without the range test, a larger offset would be cut by the
  // cast and could match unrelated code.
  if (offset > UINT32_MAX || !LookupModuleDebugData(*module.EmbeddedTables, uint32_t(offset), filter, location))
    return false;
  Row.Addr = Addr;
  // A hidden unit still counts as answered. Returning false would send the address on to the later
  // tiers, and an exported name could then appear in the row.
  if (location.ModuleLevelOnly) {
    Row.DebugDetail = TCrashDebugDetail::ddModule;
    return true;
  }
  Row.DebugDetail = TCrashDebugDetail::ddSourceCode;
  Row.UnitName = TruncatedRowName(location.UnitName);
  Row.ClassName = TruncatedRowName(location.ClassName);
  Row.ProcedureName = TruncatedRowName(location.ProcedureName);
  Row.Line = NotNegative(location.Line);
  Row.ProcOffsetLine = NotNegative(location.ProcOffsetLine);
  return true;
}

bool LookupOtherDebugData(uintptr_t Addr, TCrashDebugInfo& Row, const TCLAddressModule& module,
                          const TCLLibraryUnitFilter& filter) {
  TCLLocationInfo info;
  // On failure the row is left as it was, so the caller can go on to the exported functions.
  if (module.OtherDebugData == nullptr || !module.OtherDebugData->GetLocationInfo(Addr, info) ||
      info.ProcedureName.empty())
    return false;
  Row.Addr = info.Address;
  // The whole path where the source gives one: a file name alone may be
  // shared with a file of the program's.
  if (filter.Hides(info.SourceName.empty() ? info.UnitName : info.SourceName)) {
    Row.DebugDetail = TCrashDebugDetail::ddModule;
    return true;
  }
  // The unit name has to be stored before the split, which compares against it.
  Row.UnitName = TruncatedRowName(WithoutPath(info.SourceName.empty() ? info.UnitName : info.SourceName));
  SplitProcedureOfSource(info.ProcedureName, Row);
  // This runs after the split, so it sees the bare procedure: "System.@Foo" in unit "System.pas"
  // ends up as "_Foo".
  if (!Row.ProcedureName.empty() && Row.ProcedureName[0] == '@') Row.ProcedureName[0] = '_';
  Row.Line = NotNegative(info.LineNumber);
  Row.ProcOffsetLine = NotNegative(info.ProcOffsetLine);
  Row.DebugDetail = DetailOfNames(Row);
  return true;
}

void FillDebugInfoForAddress(uintptr_t Addr, uint32_t ThreadID, TCrashDebugInfo& Row, bool RunningThread,
                             bool ErrorLine, const TCLAddressModule* module,
                             const TCLLibraryUnitFilter& filter) {
  // Clearing the row first keeps names and leak facts of an earlier use from showing through when
  // a tier fills only some fields.
  Row = {};
  Row.ModuleInfo = module != nullptr ? module->ModuleInfo : nullptr;
  Row.RunningThread = RunningThread;
  Row.ErrorLine = ErrorLine;
  Row.ThreadID = ThreadID;
  // Short-circuit evaluation keeps the tiers in order: the second is not asked once the first has
  // answered.
  const bool answered = module != nullptr && (LookupModuleDebugData(Addr, Row, *module, filter) ||
                                              LookupOtherDebugData(Addr, Row, *module, filter));
  if (!answered) {
    Row.DebugDetail = TCrashDebugDetail::ddNone;
    Row.Addr = Addr;
    Row.Line = 0;
    if (module != nullptr) {
      Row.DebugDetail = TCrashDebugDetail::ddModule;
      std::string exportName;
      // An empty std::function throws when called, so its presence is tested first.
      if (module->ExportedFunctionAt && module->ExportedFunctionAt(Addr, exportName))
        ParseExportedName(exportName, Row);
    }
  }
  // This comes last so that it overrides every outcome above, even ddNone for an address without a
  // module. Only the detail level changes; the names and line stay as found.
  if (ErrorLine) Row.DebugDetail = TCrashDebugDetail::ddSourceCode;
}

}  // namespace qm::crashreport
