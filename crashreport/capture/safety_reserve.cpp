// The reserve is a range of address space reserved without access, never
// touched, so it costs no memory and no time at start-up: it counts against
// the process's address-space limit, and giving it back lets the handler
// map what a report needs when that limit stopped the program. Beside it
// lies the allowance: a writable mapping never touched, which likewise
// costs no memory but counts against the data limit too, so that giving it
// back lets a report read the debug information even then.
#include "crashreport/capture/safety_reserve.h"

#include <sys/mman.h>

#include <atomic>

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
  void* area = mmap(nullptr, kOutOfMemoryReserveSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return false;
  void* expected = nullptr;
  if (!reserve.compare_exchange_strong(expected, area)) munmap(area, kOutOfMemoryReserveSize);  // taken meanwhile
  return true;
}

void ReleaseOutOfMemoryArea() {
  if (void* area = reserve.exchange(nullptr)) munmap(area, kOutOfMemoryReserveSize);
  GiveAllowanceBack();
}

bool OutOfMemoryAreaReserved() { return reserve.load() != nullptr; }

}  // namespace qm::crashreport
