// The heap settings of the program (see process_memory.h).
#include "platform/rt/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/rt/helper_threads.h"

namespace qm::platform {

namespace {

// Above the largest block a word list of a big corpus asks for at once
// (its row arrays and the record index), below what would matter to the
// memory of a desktop machine.
constexpr std::size_t kHeapBlockLimit = std::size_t{64} << 20;
// The part of the heap kept in large pages: what a word list of a large
// corpus holds at its peak. Below the block limit, so that freeing it
// leaves it with the heap.
constexpr std::size_t kLargePagedHeap = std::size_t{32} << 20;
constexpr uintptr_t kLargePage = uintptr_t{2} << 20;

// The pages a block covers whole: the ones it shares with its neighbours
// in the heap are theirs to touch.
struct TWholePages {
  uintptr_t first = 0, last = 0, size = 0;
};
TWholePages WholePagesOf(void* block, std::size_t bytes) {
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(block);
  return {(start + page - 1) & ~(page - 1), (start + bytes) & ~(page - 1), page};
}
// How far a thread's part of the heap grows at a time (see
// UseLargePagesForThisThreadsHeap).
constexpr std::size_t kThreadHeapGrowth = std::size_t{32} << 20;

}  // namespace

void PrepareHeapForLargeJobs() {
  static bool prepared = false;
  if (std::exchange(prepared, true)) return;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapBlockLimit));
  // The heap is grown by one block and given back at once: the block stays
  // the heap's free top, which later allocations are cut from. Its pages
  // are not touched here, so the memory is taken only as it is used.
  void* block = std::malloc(kLargePagedHeap);
  if (block == nullptr) return;
  const auto start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t last = (start + kLargePagedHeap) & ~(kLargePage - 1);
  // Without large pages (or on a system that refuses them) the heap keeps
  // ordinary pages: nothing else depends on this.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  std::free(block);
}

void UseLargePagesForThisThreadsHeap() {
  // The C library keeps a thread's part of the heap in a region of its own
  // of this size, aligned to it, from which its first block is cut; the
  // region is made usable only as far as the heap has grown.
  constexpr uintptr_t kThreadHeapRegion = uintptr_t{64} << 20;
  // A large page is given only where the usable region covers it whole:
  // the heaps grow by this much at a time, their pages untouched until
  // used. (Growing by one large block instead would touch a page at its
  // far end, which a large page makes two megabytes cleared for nothing.)
  // Growing a few pages at a time would also take the process's memory
  // lock at each step, stalling every other thread's first touch of a
  // page: eight workers made thousands of such calls.
  static const bool grows_in_large_steps = mallopt(M_TOP_PAD, static_cast<int>(kThreadHeapGrowth)) != 0;
  (void)grows_in_large_steps;
  void* first = std::malloc(1);
  if (first == nullptr) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(first);
  const uintptr_t region = start & ~(kThreadHeapRegion - 1);
  // Advice only: where the region is not what the library made, or the
  // system refuses large pages, the pages stay small.
  madvise(reinterpret_cast<void*>(region), kThreadHeapRegion, MADV_HUGEPAGE);
  // The region's first large page already holds the library's bookkeeping
  // in small pages, so it can no longer be a large page: the thread's
  // blocks would be cut from small pages until past it. A block reaching
  // to its end is held, untouched, while the thread lives.
  const uintptr_t first_large_page_end = region + kLargePage;
  if (start < first_large_page_end) {
    thread_local std::unique_ptr<void, decltype(&std::free)> spacer(nullptr, &std::free);
    spacer.reset(std::malloc(first_large_page_end - start));
  }
  std::free(first);
}

void MapPagesForWriting(void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const TWholePages pages = WholePagesOf(block, bytes);
  if (pages.last > pages.first)
    madvise(reinterpret_cast<void*>(pages.first), pages.last - pages.first, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

void WritePagesInParts(void* block, std::size_t bytes, std::size_t parts) {
  const TWholePages pages = WholePagesOf(block, bytes);
  const std::size_t count = pages.last > pages.first ? (pages.last - pages.first) / pages.size : 0;
  parts = std::min(parts, count);
  if (parts <= 1) {
    MapPagesForWriting(block, bytes);
    return;
  }
  RunInParts(parts, [&](std::size_t part) {
    const uintptr_t from = pages.first + count * part / parts * pages.size;
    const uintptr_t to = pages.first + count * (part + 1) / parts * pages.size;
    // Mapped first, as on one thread; then a byte of each page read and
    // written back, which the first write still waited for: the page is
    // the process's, its contents unchanged.
    MapPagesForWriting(reinterpret_cast<void*>(from), to - from);
    for (uintptr_t page = from; page < to; page += pages.size) {
      volatile auto* byte = reinterpret_cast<volatile unsigned char*>(page);
      *byte = *byte;
    }
  });
}

void GrowThisThreadsHeap(std::size_t bytes) {
  // The heap is made usable as far as it grows at a time, whatever is
  // mapped of it: past the usable part, the C library widens a thread's
  // heap a page at a time, one call into the system each, as blocks are
  // made (the demo's reference list, read past a low guess of its size,
  // made some 900 such calls). No more than that growth: a larger block
  // would be mapped on its own, and given back whole when freed.
  void* block = std::malloc(kThreadHeapGrowth);
  if (block == nullptr) return;
  MapPagesForWriting(block, std::min(bytes, kThreadHeapGrowth));
  std::free(block);
}

void ReleaseFreeMemory() {
  // The main heap's top keeps the size of its large-paged part: given back
  // and taken again, it would come back in small pages, each cleared at
  // its first touch by the work that follows (the rows and the sort).
  malloc_trim(kLargePagedHeap);
}

}  // namespace qm::platform
