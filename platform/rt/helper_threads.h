// Helper threads for work that is split into a few parts and needed at once,
// such as the collation keys of a long list: the threads are started the
// first time and then wait for the next work, because starting a thread
// costs the better part of a millisecond on a virtual machine, as much as
// the part of the work it would do.
#pragma once

#include <cstddef>
#include <functional>

namespace qm::platform {

// Starts helpers, up to `helpers` in all, from a thread of their own, so
// that work expected later finds them waiting and the caller does not wait
// for their start.
void PrepareHelperThreads(std::size_t helpers);

// Runs part(0) to part(parts - 1), each once, on the calling thread and on
// helper threads (one fewer than parts at most), and returns when every
// part has run. Helpers count as worker threads (OnWorkerThread). A part
// must not throw; parts may not call RunInParts themselves.
void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& part);

}  // namespace qm::platform
