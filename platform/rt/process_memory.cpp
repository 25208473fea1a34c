// The heap settings of the program (see process_memory.h).
#include "platform/rt/process_memory.h"

#include <malloc.h>

namespace qm::platform {

namespace {

// Above the largest block a word list of a big corpus asks for at once
// (its row arrays and the record index), below what would matter to the
// memory of a desktop machine.
constexpr int kHeapBlockLimit = 64 << 20;

}  // namespace

void KeepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
  mallopt(M_TRIM_THRESHOLD, kHeapBlockLimit);
}

}  // namespace qm::platform
