// A real thread for the tests of stopping threads: it counts for as long as
// it runs, so a stopped thread is one whose count stands still.
#pragma once

#include <sched.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <thread>

#include "crashreport/capture/intercept_thread_state.h"

namespace qm::crashreport::testing {

class TCountingThread {
public:
  TCountingThread() {
    std::promise<void> started;
    auto ready = started.get_future();
    fThread = std::thread([this, &started] {
      fID = CurrentThreadID();
      fTop = CurrentStackBounds().top;
      started.set_value();
      while (!fStop.load())
        fBeats.fetch_add(1);
    });
    ready.wait();
  }
  ~TCountingThread() {
    fStop = true;
    fThread.join();
  }
  uint32_t ID() const { return fID; }
  uintptr_t Top() const { return fTop; }
  uint64_t Beats() const { return fBeats.load(); }
  // Whether its count stays the same while the caller gives way many times;
  // a running thread counts on almost at once.
  bool StandsStill() const {
    const uint64_t before = Beats();
    for (int i = 0; i < 1000; ++i)
      sched_yield();
    return Beats() == before;
  }
  // Whether it counts on within a generous bound.
  bool Runs() const {
    const uint64_t before = Beats();
    for (int i = 0; i < 2000000 && Beats() == before; ++i)
      sched_yield();
    return Beats() != before;
  }

private:
  std::thread fThread;
  uint32_t fID = 0;
  uintptr_t fTop = 0;
  std::atomic<bool> fStop{false};
  std::atomic<uint64_t> fBeats{0};
};

}  // namespace qm::crashreport::testing
