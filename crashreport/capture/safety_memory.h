// Memory tests that never fault. The crash-report library looks at memory
// while the process is in trouble: pointers may dangle, pages may be
// unmapped or protected. Every test here lets the kernel read on our behalf,
// so a bad address gives a short answer instead of a signal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::crashreport {

// Bytes readable from address on, counted up to length (the readable prefix
// of the block).
std::size_t ReadableByteCount(const void* address, std::size_t length);

// True when all length bytes from address can be read.
bool IsReadableBlock(const void* address, std::size_t length);

// Copies length bytes from address into destination; false (destination
// unspecified) when any of them cannot be read.
bool SafeRead(const void* address, void* destination, std::size_t length);

// Reads one pointer-sized value; false when its bytes cannot be read.
bool SafeReadPointer(uintptr_t address, uintptr_t& value);

// A copy of the readable prefix of [address, address + length).
std::vector<uint8_t> CopyReadablePrefix(const void* address, std::size_t length);

// The target of an indirect jump through a pointer (FF 25, as in the stubs
// that lead to imported functions), read without faulting; the address
// itself for any other code.
uintptr_t SkipJumpStub(uintptr_t address);

// Top (highest address, exclusive) of the calling thread's stack; 0 when the
// thread's stack cannot be learnt.
uintptr_t GetStackTop();

// The calling thread's stack pointer at the point of the call, near enough
// for copying the stack from here to its top.
[[gnu::always_inline]] inline uintptr_t CallerStackPointer() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

}  // namespace qm::crashreport
