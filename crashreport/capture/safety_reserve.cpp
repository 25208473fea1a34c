// The reserve is a heap block whose every page is written once, so that it
// holds real memory rather than an address range the kernel has not backed
// yet; freeing it hands that memory back. Beside it lies the allowance: a
// writable mapping never touched, which costs no memory but counts against
// the process's data and address-space limits, so that giving it back lets
// a report read the debug information even when a limit stopped the program.
#include "crashreport/capture/safety_reserve.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qm::crashreport {
namespace {

std::atomic<void*> reserve{nullptr};
std::atomic<void*> allowance{nullptr};

void TakeAllowance() {
  void* area = mmap(nullptr, kOutOfMemoryAllowanceSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return;
  void* expected = nullptr;
  if (!allowance.compare_exchange_strong(expected, area)) munmap(area, kOutOfMemoryAllowanceSize);
}

void GiveAllowanceBack() {
  if (void* area = allowance.exchange(nullptr)) munmap(area, kOutOfMemoryAllowanceSize);
}

}  // namespace

bool ReserveOutOfMemoryArea() {
  if (allowance.load() == nullptr) TakeAllowance();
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

void ReleaseOutOfMemoryArea() {
  std::free(reserve.exchange(nullptr));
  GiveAllowanceBack();
}

bool OutOfMemoryAreaReserved() { return reserve.load() != nullptr; }

}  // namespace qm::crashreport
