// A fake address space (32-bit unless told otherwise) for stack-scan tests: blocks of bytes placed
// at chosen addresses, everything else unreadable, and a location table that
// names chosen addresses.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "crashreport/capture/stack_scan.h"

namespace qm::crashreport::testing {

// Keeps byte blocks in an ordered map and answers a read only when a single block covers the whole
// range, so a test decides exactly what is readable. TFakeStackWorld combines such a memory with a
// location table and one module and offers them as the services the scan takes. Its callbacks look
// at the tables when called, so a test may change them between scans. The services and the rows'
// module pointers refer to the world's own members, so it must stay in place and outlive both.
class TFakeStackMemory final : public TStackMemory {
public:
  // Replaces a block that starts at the same address. Blocks are not merged, so one placed inside
  // another hides the rest of the earlier one.
  void Place(uintptr_t address, std::vector<uint8_t> bytes) { fBlocks[address] = std::move(bytes); }
  // Stack words from address on.
  void PlaceWords(uintptr_t address, const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    Place(address, std::move(bytes));
  }

  bool IsReadable(uintptr_t address, std::size_t length) const override {
    return BlockHolding(address, length) != nullptr;
  }
  bool Read(uintptr_t address, void* destination, std::size_t length) const override {
    const auto* block = BlockHolding(address, length);
    if (block == nullptr) return false;
    std::memcpy(destination, block->second.data() + (address - block->first), length);
    return true;
  }
  // The fake code has no jump stubs, so a call target is already the procedure's entry.
  uintptr_t SkipJumpStub(uintptr_t address) const override { return address; }
  unsigned SlotSize() const override { return fSlotSize; }
  void SetSlotSize(unsigned size) { fSlotSize = size; }

private:
  using TBlocks = std::map<uintptr_t, std::vector<uint8_t>>;
  // Only the last block starting at or below the address can hold it. With seven bytes at
  // 0x401000, a read of two at 0x401005 fits and a read of three does not.
  const TBlocks::value_type* BlockHolding(uintptr_t address, std::size_t length) const {
    auto after = fBlocks.upper_bound(address);
    if (after == fBlocks.begin()) return nullptr;
    const auto& block = *std::prev(after);
    const uintptr_t offset = address - block.first;
    // The first test keeps the subtraction from wrapping, and comparing with the remainder avoids
    // an overflow in address plus length.
    if (offset > block.second.size() || length > block.second.size() - offset) return nullptr;
    return &block;
  }

  TBlocks fBlocks;
  unsigned fSlotSize = 4;
};

// What the fake debug information knows of an address.
struct TFakeLocation {
  std::string ProcedureName;
  uint32_t Line = 0;
  uint32_t ProcOffsetLine = 0;
  bool LibraryUnit = false;  // named at module level unless asked in full
};

class TFakeStackWorld {
public:
  TFakeStackWorld() {
    fModule.Handle = 0x400000;
    fModule.Name = "/opt/app/program";
    fServices.Memory = &Memory;
    fServices.FillDebugInfo = [this](uintptr_t addr, uint32_t threadID, TCrashDebugInfo& row, bool running,
                                     bool errorLine, bool nameLibraryUnits) {
      // Clears the row first, so nothing from an earlier use shows through at an address without a
      // location.
      row = {};
      row.Addr = addr;
      row.ThreadID = threadID;
      row.RunningThread = running;
      row.ErrorLine = errorLine;
      const auto found = Locations.find(addr);
      if (found != Locations.end() && found->second.LibraryUnit && !nameLibraryUnits) {
        row.ModuleInfo = &fModule;
        row.DebugDetail = TCrashDebugDetail::ddModule;
      } else if (found != Locations.end()) {
        row.ModuleInfo = &fModule;
        row.UnitName = "main.cpp";
        row.ProcedureName = found->second.ProcedureName;
        row.Line = found->second.Line;
        row.ProcOffsetLine = found->second.ProcOffsetLine;
        row.DebugDetail = row.Line != 0 ? TCrashDebugDetail::ddSourceCode : TCrashDebugDetail::ddProcedure;
      }
      // Comes last so that the error line counts as source code even at an unknown address or in a
      // library unit.
      if (errorLine) row.DebugDetail = TCrashDebugDetail::ddSourceCode;
    };
    fServices.ModuleOfAddress = [](uintptr_t addr, TModuleHandle& handle, std::string& name) {
      // The end is exclusive, and outside the range the handle and name are left as they were.
      if (addr < 0x400000 || addr >= 0x500000) return false;
      handle = 0x400000;
      name = "/opt/app/program";
      return true;
    };
  }

  const TStackScanServices& Services() const { return fServices; }
  TStackScanServices& MutableServices() { return fServices; }

  TFakeStackMemory Memory;
  std::map<uintptr_t, TFakeLocation> Locations;

private:
  TCrashModuleInfo fModule;
  TStackScanServices fServices;
};

}  // namespace qm::crashreport::testing
