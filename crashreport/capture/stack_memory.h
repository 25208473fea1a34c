// The memory a stack scan reads: the stack's words and the code bytes their
// values point at. Every read may fail instead of faulting. The process's
// own memory is one implementation; tests give a fake with chosen bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qm::crashreport {

class TStackMemory {
public:
  virtual ~TStackMemory() = default;
  virtual bool IsReadable(uintptr_t Address, std::size_t Length) const = 0;
  // False when any byte cannot be read; Destination is then unspecified.
  virtual bool Read(uintptr_t Address, void* Destination, std::size_t Length) const = 0;
  // Where an indirect jump stub at Address leads; Address for other code.
  virtual uintptr_t SkipJumpStub(uintptr_t Address) const = 0;
  // Bytes of one stack word: 4 for 32-bit code, 8 for 64-bit code. On
  // 64-bit code a CALL through an absolute pointer is addressed relative to
  // the next instruction.
  virtual unsigned SlotSize() const = 0;

  // The stack word at Address, zero-extended; false when unreadable.
  bool ReadSlot(uintptr_t Address, uintptr_t& Value) const;
};

// The memory of this process, words as wide as a pointer.
const TStackMemory& ProcessStackMemory();

// A copy of a stack, held in a block of ours, seen at the block's own
// addresses; everything outside the block is read from Code.
class TStackCopyMemory final : public TStackMemory {
public:
  TStackCopyMemory(std::span<const uint8_t> Copy, const TStackMemory& Code) : fCopy(Copy), fCode(Code) {}
  bool IsReadable(uintptr_t Address, std::size_t Length) const override;
  bool Read(uintptr_t Address, void* Destination, std::size_t Length) const override;
  uintptr_t SkipJumpStub(uintptr_t Address) const override { return fCode.SkipJumpStub(Address); }
  unsigned SlotSize() const override { return fCode.SlotSize(); }

private:
  bool InCopy(uintptr_t Address, std::size_t Length) const;

  std::span<const uint8_t> fCopy;
  const TStackMemory& fCode;
};

}  // namespace qm::crashreport
