// Reading the running process for the assembler section.
#include "crashreport/report/asmsection_memory.h"

#include <vector>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_objects.h"

namespace qm::crashreport {

// Supplies the memory access of the assembler section. IsReadable tries a real copy into a scratch
// buffer through the virtual Read, so each implementation's Read also decides what is readable;
// the live class forwards its calls to the library's helpers.
bool TProcessMemory::IsReadable(uintptr_t Address, size_t Length) const {
  std::vector<uint8_t> scratch(Length);
  return Read(Address, scratch.data(), Length);
}

bool TLiveProcessMemory::Read(uintptr_t Address, void* Destination, size_t Length) const {
  return SafeRead(reinterpret_cast<const void*>(Address), Destination, Length);
}

std::string TLiveProcessMemory::ObjectClassName(uintptr_t Address) const {
  return SafeClassName(reinterpret_cast<const void*>(Address));
}

uintptr_t TLiveProcessMemory::SkipJumpStub(uintptr_t Address) const {
  // The qualified name is needed: a plain call would find this member first and recurse without
  // end.
  return qm::crashreport::SkipJumpStub(Address);
}

}  // namespace qm::crashreport
