// Readable-memory tests through process_vm_readv on our own process: the
// kernel copies page by page and stops at the first page it cannot read, so
// a short count marks where readable memory ends. No signal handler is
// involved, which keeps these tests usable inside signal and crash handling.
#include "crashreport/capture/safety_memory.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "crashreport/capture/intercept_thread_state.h"

namespace qm::crashreport {
namespace {

// Bytes the kernel copied from [address, address + length) into
// destination, stopping at the first unreadable byte.
std::size_t CopyFromOwnProcess(const void* address, void* destination, std::size_t length) {
  std::size_t copied = 0;
  while (copied < length) {
    iovec local{static_cast<char*>(destination) + copied, length - copied};
    iovec remote{const_cast<char*>(static_cast<const char*>(address)) + copied, length - copied};
    const ssize_t moved = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (moved <= 0) break;
    copied += static_cast<std::size_t>(moved);
  }
  return copied;
}

}  // namespace

std::size_t ReadableByteCount(const void* address, std::size_t length) {
  // Wrapping past the end of the address space is never readable.
  const auto start = reinterpret_cast<uintptr_t>(address);
  if (length > UINTPTR_MAX - start) length = UINTPTR_MAX - start;
  std::array<uint8_t, 4096> scratch;
  std::size_t counted = 0;
  while (counted < length) {
    const std::size_t piece = std::min(scratch.size(), length - counted);
    const std::size_t moved =
        CopyFromOwnProcess(static_cast<const char*>(address) + counted, scratch.data(), piece);
    counted += moved;
    if (moved < piece) break;
  }
  return counted;
}

bool IsReadableBlock(const void* address, std::size_t length) {
  return ReadableByteCount(address, length) == length;
}

bool SafeRead(const void* address, void* destination, std::size_t length) {
  return CopyFromOwnProcess(address, destination, length) == length;
}

bool SafeReadPointer(uintptr_t address, uintptr_t& value) {
  return SafeRead(reinterpret_cast<const void*>(address), &value, sizeof value);
}

std::vector<uint8_t> CopyReadablePrefix(const void* address, std::size_t length) {
  std::vector<uint8_t> copy(length);
  copy.resize(CopyFromOwnProcess(address, copy.data(), length));
  return copy;
}

uintptr_t SkipJumpStub(uintptr_t address) {
  uint8_t code[6];
  if (!SafeRead(reinterpret_cast<const void*>(address), code, sizeof code) || code[0] != 0xFF ||
      code[1] != 0x25)
    return address;
  int32_t displacement = 0;
  std::memcpy(&displacement, code + 2, sizeof displacement);
#if defined(__x86_64__)
  // The pointer's place is relative to the end of the instruction.
  const uintptr_t slot = address + sizeof code + static_cast<intptr_t>(displacement);
#else
  const uintptr_t slot = static_cast<uint32_t>(displacement);
#endif
  uintptr_t target = 0;
  return SafeReadPointer(slot, target) ? target : address;
}

uintptr_t GetStackTop() { return CurrentStackBounds().top; }

}  // namespace qm::crashreport
