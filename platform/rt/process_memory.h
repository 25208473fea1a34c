// How the program's heap treats memory. The tools read texts in chunks of
// megabytes and build tables and lists of a similar size one after the
// other. By default the C library hands each freed large block back to
// the system, and every page of memory is faulted in on its own; on a
// virtual machine each such fault costs more than the work done in the
// page, so a word list of a few megabytes of text spent more time in
// faults than in counting.
#pragma once

#include <cstddef>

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

// Has the pages of a block just taken from the heap mapped in one call,
// for a buffer its owner is about to fill whole (a chunk's characters and
// their kinds): faulted in one at a time, each page cost a trap into the
// system, which on a virtual machine took longer than filling it. Advice
// only: a system without the call leaves the pages to their first touch.
void MapPagesForWriting(void* block, std::size_t bytes);

// Writes to every page of a block just taken from the heap, in `parts`
// parts at once (RunInParts: the calling thread and helpers), for a buffer
// its owner is about to fill while other threads wait for it (a long
// text's first chunk): on a virtual machine the first write to a page
// costs some 14 us whoever makes it, half of that still after
// MapPagesForWriting, and three threads or more write a block's pages in
// a third of the time one takes. The block's bytes stay as they are. One
// part: MapPagesForWriting.
void WritePagesInParts(void* block, std::size_t bytes, std::size_t parts);

// Grows the calling thread's part of the heap at once by as much as it
// grows at a time, `bytes` of it mapped, for a thread about to make about
// that many bytes of small blocks (a word list read from its file): grown
// as blocks are made, the heap took a call into the system every page or
// few, each stalling every other thread's first touch of a page, and
// faulted each page in on its own. After PrepareHeapForLargeJobs, the
// memory stays with the thread's heap for the blocks that follow.
void GrowThisThreadsHeap(std::size_t bytes);

// Gives the system back the memory the heap holds free, in every thread's
// part of it. Called after work done on several threads: what they freed
// stays with their parts of the heap, which the work that follows on
// other threads cannot reuse, so it would add to the program's peak.
void ReleaseFreeMemory();

}  // namespace qm::platform
