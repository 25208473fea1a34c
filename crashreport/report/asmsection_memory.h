// What the assembler section reads of the process: code and data bytes,
// the class of an object an address points at, and the destination of a
// jump stub. The live implementation reads the running process without
// ever faulting; tests give a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::crashreport {

class TProcessMemory {
 public:
  virtual ~TProcessMemory() = default;
  // Copies Length bytes from Address; false when any of them is unreadable.
  virtual bool Read(uintptr_t Address, void* Destination, size_t Length) const = 0;
  // The class name of the live object at Address; empty when there is none.
  virtual std::string ObjectClassName(uintptr_t Address) const = 0;
  // The destination of the indirect jump at Address, or Address itself.
  virtual uintptr_t SkipJumpStub(uintptr_t Address) const = 0;

  bool IsReadable(uintptr_t Address, size_t Length) const;
};

// The running process, read through the library's fault-free safety checks.
class TLiveProcessMemory : public TProcessMemory {
 public:
  bool Read(uintptr_t Address, void* Destination, size_t Length) const override;
  std::string ObjectClassName(uintptr_t Address) const override;
  uintptr_t SkipJumpStub(uintptr_t Address) const override;
};

}  // namespace qm::crashreport
