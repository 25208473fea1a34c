// A process for the assembler-section tests: memory regions of chosen
// bytes at chosen addresses, objects and jump stubs at chosen addresses,
// and procedures with their source lines for the location lookup.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "crashreport/report/asmsection_sources.h"

namespace qm::crashreport::testing {

class FakeMemory : public TProcessMemory {
 public:
  void AddRegion(uintptr_t Address, std::vector<uint8_t> Bytes) {
    Regions[Address] = std::move(Bytes);
  }

  bool Read(uintptr_t Address, void* Destination, size_t Length) const override {
    for (const auto& [base, bytes] : Regions) {
      if (Address >= base && Address - base <= bytes.size() &&
          Length <= bytes.size() - (Address - base)) {
        std::memcpy(Destination, bytes.data() + (Address - base), Length);
        return true;
      }
    }
    return false;
  }
  std::string ObjectClassName(uintptr_t Address) const override {
    const auto found = Objects.find(Address);
    return found == Objects.end() ? std::string() : found->second;
  }
  uintptr_t SkipJumpStub(uintptr_t Address) const override {
    const auto found = JumpStubs.find(Address);
    return found == JumpStubs.end() ? Address : found->second;
  }

  std::map<uintptr_t, std::vector<uint8_t>> Regions;
  std::map<uintptr_t, std::string> Objects;
  std::map<uintptr_t, uintptr_t> JumpStubs;
};

struct FakeProcedure {
  uintptr_t Start;
  uintptr_t End;  // exclusive
  std::string Unit, Class, Procedure;
  // Code offsets at which source lines begin, with their line numbers.
  std::vector<std::pair<uintptr_t, uint32_t>> Lines;
};

class FakeLocations {
 public:
  std::vector<FakeProcedure> Procedures;

  TLocationLookup Lookup() const {
    return [this](uintptr_t Address, TCrashDebugInfo& Row) {
      for (const FakeProcedure& p : Procedures) {
        if (Address < p.Start || Address >= p.End) continue;
        Row.DebugDetail = TCrashDebugDetail::ddSourceCode;
        Row.UnitName = p.Unit;
        Row.ClassName = p.Class;
        Row.ProcedureName = p.Procedure;
        for (const auto& [offset, line] : p.Lines)
          if (offset <= Address - p.Start) Row.Line = line;
        Row.ProcOffsetLine = Row.Line - p.Lines.front().second;
        return true;
      }
      return false;
    };
  }
};

}  // namespace qm::crashreport::testing
