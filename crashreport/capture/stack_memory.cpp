// Stack words of any width, and the process's own memory read through the
// safety layer so that a bad address never faults.
#include "crashreport/capture/stack_memory.h"

#include <cstring>

#include "crashreport/capture/safety_memory.h"

namespace qm::crashreport {
namespace {

// Gives stack scans two sources of memory: the process itself, and a saved stack copy laid over
// another source. ReadSlot turns either into stack words of the width SlotSize reports. Reads
// outside the copy go to the source beneath, so words found in the copy can still be checked
// against real code. The copy object holds only a view and a reference, so the bytes and the
// source must outlive it.
class TProcessStackMemory final : public TStackMemory {
public:
  bool IsReadable(uintptr_t Address, std::size_t Length) const override {
    return IsReadableBlock(reinterpret_cast<const void*>(Address), Length);
  }
  bool Read(uintptr_t Address, void* Destination, std::size_t Length) const override {
    return SafeRead(reinterpret_cast<const void*>(Address), Destination, Length);
  }
  uintptr_t SkipJumpStub(uintptr_t Address) const override { return qm::crashreport::SkipJumpStub(Address); }
  unsigned SlotSize() const override { return sizeof(uintptr_t); }
};

}  // namespace

bool TStackMemory::ReadSlot(uintptr_t Address, uintptr_t& Value) const {
  if (SlotSize() == 4) {
    uint32_t narrow = 0;
    if (!Read(Address, &narrow, sizeof narrow)) return false;
    Value = narrow;
    return true;
  }
  uint64_t wide = 0;
  if (!Read(Address, &wide, sizeof wide)) return false;
  Value = static_cast<uintptr_t>(wide);
  return true;
}

bool TStackCopyMemory::InCopy(uintptr_t Address, std::size_t Length) const {
  const auto first = reinterpret_cast<uintptr_t>(fCopy.data());
  // Written with subtractions because sums could wrap, each guarded by the test before it. In a
  // 100-byte copy, 8 bytes at offset 96 fail, since only 4 are left.
  return Address >= first && Address - first <= fCopy.size() && Length <= fCopy.size() - (Address - first);
}

bool TStackCopyMemory::IsReadable(uintptr_t Address, std::size_t Length) const {
  return InCopy(Address, Length) || fCode.IsReadable(Address, Length);
}

bool TStackCopyMemory::Read(uintptr_t Address, void* Destination, std::size_t Length) const {
  if (!InCopy(Address, Length)) return fCode.Read(Address, Destination, Length);
  std::memcpy(Destination, fCopy.data() + (Address - reinterpret_cast<uintptr_t>(fCopy.data())), Length);
  return true;
}

const TStackMemory& ProcessStackMemory() {
  static const TProcessStackMemory memory;
  return memory;
}

}  // namespace qm::crashreport
