// Thread checks: whether a thread of this process still runs, and the
// calling thread's kernel identifier.
#pragma once

#include <cstdint>

namespace qm::crashreport {

// The kernel's identifier of the calling thread.
uint32_t KernelThreadIDOfCaller();
// True while the thread with that kernel identifier belongs to this process
// and has not ended.
bool ThreadIsRunning(uint32_t threadID);

}  // namespace qm::crashreport
