// The one-byte spin lock over the leak tracker's block list. A memory
// manager cannot lean on a lock that may itself allocate, so the lock is a
// byte taken by compare-exchange; a waiter yields once, then sleeps briefly
// between tries.
#pragma once

#include <atomic>
#include <cstdint>

namespace qm::crashreport {

class TLeakSpinLock {
public:
  void lock();
  void unlock() { fTaken.store(0, std::memory_order_release); }

private:
  bool TryTake();

  std::atomic<uint8_t> fTaken{0};
};

}  // namespace qm::crashreport
