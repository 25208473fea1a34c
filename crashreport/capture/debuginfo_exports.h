// The third lookup tier: a module's exported functions. An address inside
// an exported function gives that function's name, and a decorated name
// ("@Unit@Class@Method$signature") is split into unit, class and procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/debuginfo_row.h"

namespace qm::crashreport {

// Binary search over functions sorted by address for the one whose
// [Addr, Addr + Size] holds `Addr` (its end included). A Size of 0 is
// measured with `measureSize` the first time it is needed and stored.
// Index is where the search ended; the answer is whether a function held it.
template <typename TFunctions>
bool FindExportedFunction(uintptr_t Addr, TFunctions& functions,
                          const std::function<uint64_t(uintptr_t entry)>& measureSize, int& Index) {
  long low = 0, high = long(functions.size()) - 1;
  bool found = false;
  while (low <= high) {
    const long middle = low + (high - low) / 2;
    auto& function = functions[std::size_t(middle)];
    if (function.Size == 0 && measureSize) function.Size = measureSize(function.Addr);
    if (Addr < function.Addr) {
      high = middle - 1;
    } else if (uint64_t(Addr - function.Addr) > uint64_t(function.Size)) {
      low = middle + 1;
    } else {
      found = true;
      high = middle - 1;
    }
  }
  Index = int(low);
  return found;
}

// Fills the row's names from an exported name (see debuginfo_exports.cpp
// for the forms). Names that say nothing leave the row as it was.
void ParseExportedName(const std::string& Name, TCrashDebugInfo& Row);

// "Unit.Procedure" or "Unit.Class.Procedure" into the row, the unit with the
// source-file extension; any other number of parts changes nothing.
void SplitQualifiedName(const std::string& Name, TCrashDebugInfo& Row);

}  // namespace qm::crashreport
