// The processor state and the operating-system description of a fault, as
// the library keeps them for a report: filled from a signal's context and
// information, or left empty (ContextFlags 0, SignalNumber 0) when the
// exception was raised by the program rather than by the processor.
#pragma once

#include <signal.h>

#include <cstdint>

namespace qm::crashreport {

// ContextFlags value of a context whose control and integer registers are
// known.
inline constexpr uint32_t kContextControlAndInteger = 0x00010003;

struct TCpuContext {
  uint32_t ContextFlags = 0;
  uint64_t Rip = 0, Rsp = 0, Rbp = 0, EFlags = 0;
  uint64_t Rax = 0, Rbx = 0, Rcx = 0, Rdx = 0, Rsi = 0, Rdi = 0;
  uint64_t R8 = 0, R9 = 0, R10 = 0, R11 = 0, R12 = 0, R13 = 0, R14 = 0, R15 = 0;
};

struct TOsExceptionRecord {
  int32_t SignalNumber = 0;  // 0 when there is no record
  int32_t SignalCode = 0;    // si_code
  uintptr_t FaultAddress = 0;       // si_addr
  uintptr_t ExceptionAddress = 0;   // the instruction that faulted
};

// Both are async-signal-safe: they only copy fields.
TCpuContext CpuContextFromSignal(const void* ucontext);
TOsExceptionRecord OsExceptionRecordFromSignal(const siginfo_t& info, const TCpuContext& context);

}  // namespace qm::crashreport
