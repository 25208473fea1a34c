// Recognising a return address: a value found on a stack is taken as one
// when the bytes before it end with a CALL instruction. The forms are
// tested in a fixed order and the first that applies decides.
#pragma once

#include <cstdint>
#include <optional>

#include "crashreport/capture/stack_memory.h"

namespace qm::crashreport {

struct TCallBeforeReturn {
  uintptr_t CallSite = 0;  // the first byte of the CALL instruction
  // For a direct CALL (E8 rel32): its target, when that byte is readable.
  std::optional<uintptr_t> Target;
};

// The CALL that ends right before ReturnAddress; empty when the bytes there
// are not readable or form no call the scan accepts.
std::optional<TCallBeforeReturn> CallBeforeReturnAddress(const TStackMemory& Memory, uintptr_t ReturnAddress);

}  // namespace qm::crashreport
