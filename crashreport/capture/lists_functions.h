// The exported functions of one module, sorted by address so that the
// function holding a code address is found by binary search.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/lists_locked.h"

namespace qm::crashreport {

struct TCrashFunctionInfo {
  std::string Name;
  uintptr_t Addr = 0;  // entry address in memory
  uint64_t Size = 0;   // byte length of the code; 0 when not known
};

class TCrashFunctionsList : public TLockedList<TCrashFunctionInfo> {
public:
  // Ascending by address, as unsigned values.
  void SortByAddress() { SortByKey([](const TCrashFunctionInfo& f) { return f.Addr; }); }
  // Index of the function with the highest address at or below address, in
  // a sorted list; -1 when all lie above it.
  int IndexOfAddress(uintptr_t address) const {
    return IndexOfLastKeyAtMost([](const TCrashFunctionInfo& f) { return f.Addr; }, address);
  }
};

}  // namespace qm::crashreport
