// The CALL forms a return address may follow (see stack_calls.h). B(k) is
// the byte k places before the return address R.
#include "crashreport/capture/stack_calls.h"

#include <array>
#include <cstring>

namespace qm::crashreport {
namespace {

constexpr std::size_t kBytesLooked = 7;

class TBytesBefore {
public:
  explicit TBytesBefore(const std::array<uint8_t, kBytesLooked>& bytes) : fBytes(bytes) {}
  uint8_t B(int k) const { return fBytes[kBytesLooked - std::size_t(k)]; }
  bool Is(int k, uint8_t value) const { return B(k) == value; }
  bool InRange(int k, uint8_t low, uint8_t high) const { return B(k) >= low && B(k) <= high; }
  // 50h..53h or 55h..57h and the like: a register other than the stack
  // pointer in the ModRM byte's low bits.
  bool IsModRMWithoutStackRegister(int k, uint8_t base) const {
    return InRange(k, base, uint8_t(base + 7)) && B(k) != base + 4;
  }
  int32_t Displacement() const {  // the 32 bits right before R
    int32_t value;
    std::memcpy(&value, fBytes.data() + kBytesLooked - 4, 4);
    return value;
  }

private:
  const std::array<uint8_t, kBytesLooked>& fBytes;
};

uintptr_t AddressMask(const TStackMemory& Memory) {
  return Memory.SlotSize() == 4 ? uintptr_t(UINT32_MAX) : ~uintptr_t{0};
}

// Where a CALL [absolute] (FF 15) finds its target pointer: the address in
// the instruction on 32-bit code, relative to R on 64-bit code.
uintptr_t IndirectPointerAddress(const TStackMemory& Memory, uintptr_t R, int32_t displacement) {
  if (Memory.SlotSize() == 4) return uint32_t(displacement);
  return R + uintptr_t(intptr_t(displacement));
}

TCallBeforeReturn Site(uintptr_t R, int length) { return TCallBeforeReturn{R - uintptr_t(length), {}}; }

}  // namespace

std::optional<TCallBeforeReturn> CallBeforeReturnAddress(const TStackMemory& Memory, uintptr_t R) {
  std::array<uint8_t, kBytesLooked> raw{};
  if (R < kBytesLooked || !Memory.Read(R - kBytesLooked, raw.data(), raw.size())) return std::nullopt;
  const TBytesBefore b(raw);

  if (b.Is(5, 0xE8)) {
    const uintptr_t target = (R + uintptr_t(intptr_t(b.Displacement()))) & AddressMask(Memory);
    if (!Memory.IsReadable(target, 1)) return std::nullopt;
    TCallBeforeReturn call = Site(R, 5);
    call.Target = target;
    return call;
  }
  if (b.Is(2, 0xFF) && b.InRange(1, 0xD0, 0xD7)) return Site(R, 2);
  if (b.Is(2, 0xFF) && (b.InRange(1, 0x10, 0x13) || b.Is(1, 0x16) || b.Is(1, 0x17))) return Site(R, 2);
  if (b.Is(3, 0xFF) && b.IsModRMWithoutStackRegister(2, 0x50)) {
    // Only after a MOV that loaded the register; without one the bytes are
    // more likely data than code.
    if (b.Is(5, 0x8B) || b.Is(6, 0x8B)) return Site(R, 3);
    return std::nullopt;
  }
  if (b.Is(6, 0xFF) && b.IsModRMWithoutStackRegister(5, 0x90)) return Site(R, 6);
  if (b.Is(3, 0xFF) && b.Is(2, 0x14) && b.Is(1, 0x24)) return Site(R, 3);
  if (b.Is(4, 0xFF) && b.Is(3, 0x54) && b.Is(2, 0x24)) return Site(R, 4);
  if (b.Is(7, 0xFF) && b.Is(6, 0x94) && b.Is(5, 0x24)) return Site(R, 7);
  if (b.Is(6, 0xFF) && b.Is(5, 0x15) &&
      Memory.IsReadable(IndirectPointerAddress(Memory, R, b.Displacement()), Memory.SlotSize()))
    return Site(R, 6);
  return std::nullopt;
}

}  // namespace qm::crashreport
