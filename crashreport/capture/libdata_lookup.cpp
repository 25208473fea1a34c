// Walking the embedded debug tables (see libdata_lookup.h).
#include "crashreport/capture/libdata_lookup.h"

#include <algorithm>

#include "crashreport/capture/libdata_layout.h"
#include "crashreport/capture/libdata_linetable.h"

namespace qm::crashreport {
namespace {

// Turns a code offset into unit, class, procedure and line by walking the debug tables from the
// front. LookupModuleDebugData reads unit headers until a unit's range holds the offset, and
// InnermostUnit then looks for a unit nested inside it. TUnitWalk decodes that unit's line table,
// adding up line and address deltas until the offset falls between two positions. Each header
// gives the end of its table, which lets a unit be passed over without decoding it. Ranges are
// kept in 64 bits, so start plus size cannot overflow.
struct TUnitHeader {
  int32_t Index = 0;
  std::string Name;
  int32_t FirstLine = 0;
  int64_t Start = 0;
  int64_t Size = 0;
  std::size_t TableStart = 0;
  std::size_t End = 0;

  bool Holds(int64_t offset) const { return offset >= Start && offset < Start + Size; }
};

// Leaves the stream at the line table, not behind it, so callers must seek to End for the next
// header. The table size is checked against what remains, which keeps TableStart and End inside
// the data.
bool ReadUnitHeader(const TCLDebugNameContext& names, TByteCursor& stream, int32_t index,
                    TUnitHeader& unit) {
  int32_t start = 0, size = 0, tableSize = 0;
  unit.Index = index;
  if (!ReadDebugName(names, stream, unit.Name) || !stream.Read(unit.FirstLine) || !stream.Read(start) ||
      !stream.Read(size) || !stream.Read(tableSize) || tableSize < 0 ||
      std::size_t(tableSize) > stream.Remaining())
    return false;
  unit.Name = AdjustUnitName(names, unit.Name);
  unit.Start = start;
  unit.Size = size;
  unit.TableStart = stream.Position();
  unit.End = unit.TableStart + std::size_t(tableSize);
  return true;
}

// Where a procedure begins and on which line; "committed" once the entry
// after its first one has been read.
struct TProcedureStart {
  bool Known = false;
  int32_t Line = 0;
  int64_t Offset = 0;
};

// Good for one Find, as fCommitted is not reset between walks. It keeps references to the tables
// and the unit, so both must outlive it.
class TUnitWalk {
public:
  TUnitWalk(const TCLModuleDebugTables& tables, const TUnitHeader& unit) : fTables(tables), fUnit(unit) {}

  // Walks the unit's line table; false when the table is damaged.
  bool Find(int64_t offset, TCLModuleDebugLocation& location, bool& found) {
    TByteCursor table(fTables.DebugInformation.subspan(fUnit.TableStart, fUnit.End - fUnit.TableStart));
    int32_t line = fUnit.FirstLine;
    int64_t current = fUnit.Start;
    TProcedureStart pending;
    bool previousStartedProcedure = false;
    std::string procedure, className, lastClass;
    found = false;
    while (!table.AtEnd()) {
      // Committing one entry late keeps fCommitted in step with the names: the code up to a new
      // procedure's start still belongs to the procedure before it.
      if (previousStartedProcedure) fCommitted = pending;
      TCLLineEntry entry;
      if (!DecodeLineEntry(table, fTables.Names.Version, entry)) return false;
      const int32_t newLine = int32_t(uint32_t(line) + uint32_t(int32_t(entry.LineDelta)));
      const int64_t newOffset = current + entry.AddressDelta;
      std::string nextProcedure = procedure, nextClass = className;
      previousStartedProcedure = entry.NewProcedure;
      if (entry.NewProcedure) {
        pending = {true, newLine, newOffset};
        std::string name;
        if (!ReadDebugName(fTables.Names, table, name)) return false;
        SplitProcedureName(name, lastClass, nextClass, nextProcedure);
      }
      if (offset >= current && offset < newOffset) {
        Fill(line, className, procedure, location);
        found = true;
        return true;
      }
      procedure = std::move(nextProcedure);
      className = std::move(nextClass);
      line = newLine;
      current = newOffset;
    }
    if (previousStartedProcedure) fCommitted = pending;
    // Code after the last entry, up to the end of the unit, belongs to the last line reached.
    if (offset >= current && offset < fUnit.Start + fUnit.Size) {
      Fill(line, className, procedure, location);
      found = true;
    }
    return true;
  }

private:
  bool BeginsWithStackFrame(int64_t offset) const {
    // Without a code reader the answer is false, and Fill then moves the start line up by one.
    if (!fTables.ReadCode || offset < 0 || offset > UINT32_MAX) return false;
    uint8_t code[3] = {};
    if (fTables.ReadCode(uint32_t(offset), code, 3) && code[0] == 0x55 && code[1] == 0x8B && code[2] == 0xEC)
      return true;
    // Asking for a single byte can still succeed where three bytes are not available.
    return fTables.ReadCode(uint32_t(offset), code, 1) && code[0] == 0x53;
  }

  void Fill(int32_t line, const std::string& className, const std::string& procedure,
            TCLModuleDebugLocation& location) const {
    location = {};
    location.UnitName = fUnit.Name;
    location.ClassName = className;
    location.ProcedureName = procedure;
    location.Line = line;
    // Code before the unit's first procedure has no start to count from.
    if (!fCommitted.Known) return;
    int64_t startLine = fCommitted.Line;
    // A procedure's recorded first line is the one after its header, except
    // for finalization code and procedures that open a stack frame.
    if (procedure == "Finalization" ||
        (procedure != "Initialization" && !BeginsWithStackFrame(fCommitted.Offset)))
      --startLine;
    location.ProcOffsetLine = int32_t(std::clamp<int64_t>(int64_t(line) - startLine, 0, INT32_MAX));
  }

  const TCLModuleDebugTables& fTables;
  const TUnitHeader& fUnit;
  TProcedureStart fCommitted;
};

// Of the units that follow `unit` and start inside its range, the last that
// holds the offset; `unit` itself when none does.
bool InnermostUnit(const TCLDebugNameContext& names, TByteCursor& stream, int32_t unitCount,
                   int64_t offset, TUnitHeader& unit) {
  const TUnitHeader outer = unit;
  stream.Seek(outer.End);
  for (int32_t index = outer.Index + 1; index < unitCount; ++index) {
    TUnitHeader next;
    if (!ReadUnitHeader(names, stream, index, next)) return false;
    // The limit is the outer unit's end, not that of a nested unit found meanwhile, so later
    // siblings are still tried. The search relies on units being stored by rising start.
    if (next.Start >= outer.Start + outer.Size) break;
    if (next.Holds(offset)) unit = next;
    stream.Seek(next.End);
  }
  return true;
}

}  // namespace

bool LookupModuleDebugData(const TCLModuleDebugTables& tables, uint32_t codeOffset,
                           const TCLLibraryUnitFilter& filter, TCLModuleDebugLocation& location) {
  TByteCursor stream(tables.DebugInformation);
  const uint16_t version = tables.Names.Version;
  // Versions 405 to 499 put a length and that many bytes ahead of the unit count.
  if (version >= kVersionWithSkippedBlock && version < kVersionEncrypted) {
    int32_t skipped = 0;
    if (!stream.Read(skipped) || skipped < 0 || !stream.Skip(std::size_t(skipped))) return false;
  }
  int32_t unitCount = 0;
  if (!stream.Read(unitCount)) return false;

  for (int32_t index = 0; index < unitCount; ++index) {
    TUnitHeader unit;
    if (!ReadUnitHeader(tables.Names, stream, index, unit)) return false;
    if (!unit.Holds(codeOffset)) {
      stream.Seek(unit.End);
      continue;
    }
    if (!InnermostUnit(tables.Names, stream, unitCount, codeOffset, unit)) return false;
    // Resumes the count from the nested unit, in step with the seek to its end below.
    index = unit.Index;
    bool found = false;
    if (!TUnitWalk(tables, unit).Find(codeOffset, location, found)) return false;
    if (found) {
      // A hidden unit still counts as found, but the names and line are wiped and only the
      // module-level mark is left.
      if (filter.Hides(location.UnitName)) {
        location = {};
        location.ModuleLevelOnly = true;
      }
      return true;
    }
    stream.Seek(unit.End);
  }
  return false;
}

}  // namespace qm::crashreport
