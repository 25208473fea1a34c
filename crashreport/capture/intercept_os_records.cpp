// Copying a signal's machine context into the library's records.
#include "crashreport/capture/intercept_os_records.h"

#include <ucontext.h>

namespace qm::crashreport {

// Converts what a signal handler receives into plain records. The context comes first, because the
// exception record takes its instruction address from it. A null context, or a build for a
// processor other than x86-64, gives all zeros, and ContextFlags 0 then tells callers that the
// registers are unknown.
TCpuContext CpuContextFromSignal(const void* ucontext) {
  TCpuContext context;
  if (ucontext == nullptr)
    return context;
#if defined(__x86_64__)
  const auto& r = static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs;
  context.Rip = uint64_t(r[REG_RIP]);
  context.Rsp = uint64_t(r[REG_RSP]);
  context.Rbp = uint64_t(r[REG_RBP]);
  context.EFlags = uint64_t(r[REG_EFL]);
  context.Rax = uint64_t(r[REG_RAX]);
  context.Rbx = uint64_t(r[REG_RBX]);
  context.Rcx = uint64_t(r[REG_RCX]);
  context.Rdx = uint64_t(r[REG_RDX]);
  context.Rsi = uint64_t(r[REG_RSI]);
  context.Rdi = uint64_t(r[REG_RDI]);
  context.R8 = uint64_t(r[REG_R8]);
  context.R9 = uint64_t(r[REG_R9]);
  context.R10 = uint64_t(r[REG_R10]);
  context.R11 = uint64_t(r[REG_R11]);
  context.R12 = uint64_t(r[REG_R12]);
  context.R13 = uint64_t(r[REG_R13]);
  context.R14 = uint64_t(r[REG_R14]);
  context.R15 = uint64_t(r[REG_R15]);
  // Set only where the registers were copied, so a nonzero value vouches for them.
  context.ContextFlags = kContextControlAndInteger;
#endif
  return context;
}

TOsExceptionRecord OsExceptionRecordFromSignal(const siginfo_t& info, const TCpuContext& context) {
  TOsExceptionRecord record;
  record.SignalNumber = info.si_signo;
  record.SignalCode = info.si_code;
  record.FaultAddress = reinterpret_cast<uintptr_t>(info.si_addr);
  // A read of 0x10 by code at 0x401000 gives ExceptionAddress 0x401000; with no registers it falls
  // back to 0x10.
  record.ExceptionAddress = context.ContextFlags != 0 ? uintptr_t(context.Rip) : record.FaultAddress;
  return record;
}

}  // namespace qm::crashreport
