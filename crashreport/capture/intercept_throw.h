// Where each C++ exception was thrown. Every throw of the process passes
// the library's hook on the runtime's throw routine (hook_runtime.h), which
// notes for the throwing thread the return addresses of the calls active at
// the throw, taken with the unwinder while the throwing frames still exist: by
// the time a catch block, the window layer's loop or the terminate handler
// hands the exception over, those frames may be gone. Noting allocates
// nothing, so a throw under memory exhaustion is noted too.
//
// The report's call stack is built from these addresses when the exception
// it describes is the one noted last in the raising thread.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::crashreport {

inline constexpr int kMaxThrowFrames = 128;

struct TThrowSite {
  const void* Thrown = nullptr;  // the thrown object (its most-derived address)
  uint32_t ThreadID = 0;
  uintptr_t StackPosition = 0;  // the stack pointer in the throwing function
  int FrameCount = 0;           // 0: nothing noted
  // The faulting instruction when a processor fault became this exception
  // (see NoteFaultToThrow); 0 for a throw of the program.
  uintptr_t FaultAddress = 0;
  // Return addresses, innermost first: Frames[0] returns into the function
  // that threw (for a fault: the faulting instruction itself).
  uintptr_t Frames[kMaxThrowFrames] = {};
};

// The calling thread's last noted throw.
const TThrowSite& LastThrowSite();
// The first byte of the call that threw (the faulting instruction for a
// fault); 0 when nothing was noted.
uintptr_t ThrowAddress(const TThrowSite& site);
// The most-derived address of a thrown std::exception, to compare with
// TThrowSite::Thrown; null for null.
const void* ThrownObjectAddress(const void* exceptionObject);

// A throw site built from the calling thread's stack as it is now, for an
// exception that passed no noted throw (one thrown again, or thrown while
// noting was off): the frames above the runtime's throw routine. False
// when no such routine is on the stack.
bool ThrowSiteOnStack(TThrowSite& site);

// Readies the unwinder (its first use loads code and allocates), hooks the
// runtime's throw routine when it is not hooked yet and turns the noting
// on; called at library start-up. Off again after Stop; the hook itself
// stays until every hook is undone, and only passes throws on meanwhile.
// False when the routine cannot be hooked: nothing is noted then.
bool StartThrowRecording();
void StopThrowRecording();

// Tells the calling thread's next throw that it stands for the processor
// fault at faultAddress, made from the signal handler: its site starts at
// the faulting instruction instead of at the handler's throw.
void NoteFaultToThrow(uintptr_t faultAddress);

// The throw being reported, handed from the raising thread to the thread
// that builds the report; null forgets it.
void PublishReportedThrowSite(const TThrowSite* site);
// The return addresses of the reported throw when it was made in threadID
// at addr; false otherwise.
bool ReportedThrowFrames(uint32_t threadID, uintptr_t addr, std::vector<uintptr_t>& frames);

}  // namespace qm::crashreport
