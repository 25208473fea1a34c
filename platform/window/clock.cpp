// The system clock on the steady clock, its coarse reading, and the fake clock's waits.
#include "platform/window/clock.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <time.h>

namespace qm::platform {

namespace {

// Supplies the message loop's time and waits: a steady clock that blocks on the condition
// variable, a cheaper coarse reading, and a fake clock that moves its own count instead of
// blocking.
class TSystemClock final : public TClock {
public:
  int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                 std::optional<int64_t> deadline_ms) override {
    if (!deadline_ms) {
      wake.wait(lock);
      return;
    }
    // The deadline counts from the same steady epoch as NowMs, so the two can be added and
    // compared.
    wake.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::milliseconds(*deadline_ms)));
  }
};

}  // namespace

TClock& SystemClock() {
  static TSystemClock clock;
  return clock;
}

int64_t CoarseNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  // Fractions are cut off: 12 s and 345678901 ns give 12345.
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void TFakeClock::WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                           std::optional<int64_t> deadline_ms) {
  if (!deadline_ms) throw std::logic_error("the message loop would wait for ever: nothing is queued and no timer runs");
  // A deadline already past must not turn the count back: at 500, a deadline of 300 leaves 500.
  fNow = std::max(fNow, *deadline_ms);
}

}  // namespace qm::platform
