// The time the message loop runs on: a monotonic count of milliseconds and
// a way to block until woken or until a moment on that count. The system
// clock really waits; the fake clock jumps to the moment at once, so that
// tests of timers and waits take no time and never depend on the machine.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace qm::platform {

class TClock {
public:
  virtual ~TClock() = default;
  // Milliseconds on a count that never goes back.
  virtual int64_t NowMs() const = 0;
  // Blocks (lock held on entry and on return) until wake is notified or the
  // count reaches deadline_ms; with no deadline only a notification ends
  // it. May return early: callers check again what they wait for.
  virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         std::optional<int64_t> deadline_ms) = 0;
};

// The machine's monotonic clock.
TClock& SystemClock();

// The machine's monotonic clock read to its tick (a few milliseconds), at
// a tenth of the cost of a full read: for code that runs on every item of
// long work and only asks whether some milliseconds have passed.
int64_t CoarseNowMs();

class TFakeClock final : public TClock {
public:
  explicit TFakeClock(int64_t start_ms = 0) : fNow(start_ms) {}
  int64_t NowMs() const override { return fNow; }
  // Moves to the deadline at once. Waiting with no deadline would wait for
  // ever, as nothing else runs beside a test: std::logic_error instead.
  void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                 std::optional<int64_t> deadline_ms) override;
  void Advance(int64_t ms) { fNow += ms; }

private:
  int64_t fNow;
};

}  // namespace qm::platform
