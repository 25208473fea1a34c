// The reserve is a heap block whose every page is written once, so that it
// holds real memory rather than an address range the kernel has not backed
// yet; freeing it hands that memory back.
#include "crashreport/capture/safety_reserve.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qm::crashreport {
namespace {

std::atomic<void*> reserve{nullptr};

}  // namespace

bool ReserveOutOfMemoryArea() {
  if (reserve.load() != nullptr) return true;
  void* block = std::malloc(kOutOfMemoryReserveSize);
  if (!block) return false;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (std::size_t offset = 0; offset < kOutOfMemoryReserveSize; offset += page)
    static_cast<volatile char*>(block)[offset] = 0;
  void* expected = nullptr;
  if (!reserve.compare_exchange_strong(expected, block)) std::free(block);  // taken meanwhile
  return true;
}

void ReleaseOutOfMemoryArea() { std::free(reserve.exchange(nullptr)); }

bool OutOfMemoryAreaReserved() { return reserve.load() != nullptr; }

}  // namespace qm::crashreport
