// How the program's heap treats memory. The tools read texts in chunks of
// megabytes and build tables and lists of a similar size one after the
// other. By default the C library hands each freed large block back to
// the system, and every page of memory is faulted in on its own; on a
// virtual machine each such fault costs more than the work done in the
// page, so a word list of a few megabytes of text spent more time in
// faults than in counting.
#pragma once

namespace qm::platform {

// Called on the main thread before the first large job (a word list made
// or read, a key-word run); later calls do nothing: blocks of up to tens
// of megabytes come from the heap and stay with the program when freed, so
// that the next chunk, table or list reuses them; and the next tens of
// megabytes of the heap are asked for in large pages, each of which is
// faulted in once for hundreds of small ones. A run that does no such job
// (its usage asked for, the program started and closed) is spared the
// large pages, each cleared whole at its first touch.
void PrepareHeapForLargeJobs();

// Called by a worker thread before its work: its own part of the heap is
// asked for in large pages too. A thread's allocations come from a part of
// the heap of its own, faulted in page by page: eight workers each
// counting texts into a tree of several megabytes spent more time in
// faults than in counting.
void UseLargePagesForThisThreadsHeap();

// Gives the system back the memory the heap holds free, in every thread's
// part of it. Called after work done on several threads: what they freed
// stays with their parts of the heap, which the work that follows on
// other threads cannot reuse, so it would add to the program's peak.
void ReleaseFreeMemory();

}  // namespace qm::platform
