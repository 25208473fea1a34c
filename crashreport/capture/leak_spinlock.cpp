// Taking the leak tracker's list lock.
#include "crashreport/capture/leak_spinlock.h"

#include <chrono>
#include <thread>

namespace qm::crashreport {

// Takes the lock by swapping the byte from 0 to 1; acquire order shows the new holder what the
// last one wrote before its release.
bool TLeakSpinLock::TryTake() {
  uint8_t expected = 0;
  return fTaken.compare_exchange_strong(expected, 1, std::memory_order_acquire);
}

void TLeakSpinLock::lock() {
  if (TryTake()) return;
  std::this_thread::yield();
  while (!TryTake()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace qm::crashreport
