// The CPU section of a report: the processor's main registers at the
// exception, then side by side the words on the stack and a dump of the
// memory at the exception address. The layout follows the width of an
// address: 8 hexadecimal digits for 32-bit code, 16 for 64-bit code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "crashreport/capture/intercept_os_records.h"
#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

struct TCpuTextLayout {
  int Digits = 8;  // of an address and a register
  // In the order the section pairs them: A, DI, B, SI, C, SP, D, IP.
  std::array<const char*, 8> RegisterNames{};
};

inline constexpr TCpuTextLayout kCpuLayout32{8, {"EAX", "EDI", "EBX", "ESI", "ECX", "ESP", "EDX", "EIP"}};
inline constexpr TCpuTextLayout kCpuLayout64{16, {"RAX", "RDI", "RBX", "RSI", "RCX", "RSP", "RDX", "RIP"}};
// The layout of this process's code.
inline constexpr const TCpuTextLayout& kNativeCpuLayout = sizeof(uintptr_t) == 8 ? kCpuLayout64 : kCpuLayout32;

// The eight register values in layout order.
using TRegisterValues = std::array<uint64_t, 8>;
// The registers of a known context; empty for none or a context whose
// registers were not recorded.
std::optional<TRegisterValues> RegisterValuesOf(const TCpuContext* Context);

// The value in the layout's digits; "????" and blanks to that width when
// unknown.
std::string RegisterText(std::optional<uint64_t> Value, const TCpuTextLayout& Layout);
// The stack caption and ":", padded to the width of the stack column and
// the gap after it.
std::string StackCaptionText(const TCrashModuleOptions& Options, const TCpuTextLayout& Layout);
// 16 lines: stack word i (at StackPoint + i words) and the 16 bytes at
// ExceptionAddress + 16 i, in hexadecimal and as characters. Empty unless
// all of that memory is readable.
std::string MemoryDumpText(uintptr_t StackPoint, uintptr_t ExceptionAddress, const TCpuTextLayout& Layout);

// The whole section.
std::string BuildCPUSectionText(const TCrashModuleOptions& Options, const std::optional<TRegisterValues>& Registers,
                           uintptr_t StackPoint, uintptr_t ExceptionAddress, const TCpuTextLayout& Layout);

}  // namespace qm::crashreport
