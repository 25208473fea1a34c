// Stopping threads with a real-time signal: each request takes a slot of a
// fixed table; the signal handler finds its slot by thread identifier,
// notes the registers, says so, and waits on the slot's state word (a
// futex) until it is told to go on.
#include "crashreport/capture/central_threads.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace qm::crashreport {
namespace {

// How long a request waits for the thread to stop, and a resume for it to
// leave the handler. Generous: the machine may be slow and busy.
constexpr int kAnswerSeconds = 10;
constexpr std::size_t kSlotCount = 128;

enum TSlotState : int {
  ssFree,
  ssRequested,   // signal sent, not yet seen
  ssCapturing,   // the handler is noting the registers
  ssStopped,     // waiting in the handler
  ssReleased,    // told to go on
  ssLeft,        // out of the handler (or let itself go)
};

struct TStopSlot {
  std::atomic<uint32_t> threadID{0};
  std::atomic<int> state{ssFree};
  TCpuContext context;
};

std::array<TStopSlot, kSlotCount> gSlots;
std::mutex gSlotsLock;  // taken by requesters only, never by the handler
std::once_flag gHandlerInstalled;

int StopSignal() { return SIGRTMIN + 5; }

uint32_t KernelThreadID() { return uint32_t(syscall(SYS_gettid)); }

void FutexWait(std::atomic<int>& word, int expected, int seconds) {
  const timespec timeout{seconds, 0};
  syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, expected, &timeout, nullptr, 0);
}

void FutexWake(std::atomic<int>& word) {
  syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

// Waits while the word holds one of the values, up to about `seconds`;
// the value found at the end.
template <typename TStillWaiting>
int WaitWhile(std::atomic<int>& word, TStillWaiting stillWaiting, int seconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    const int value = word.load();
    if (!stillWaiting(value))
      return value;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - start.tv_sec >= seconds)
      return value;
    FutexWait(word, value, 1);
  }
}

void OnStopSignal(int, siginfo_t*, void* ucontext) {
  const int savedErrno = errno;
  const uint32_t self = KernelThreadID();
  for (TStopSlot& slot : gSlots) {
    if (slot.threadID.load() != self)
      continue;
    int requested = ssRequested;
    if (!slot.state.compare_exchange_strong(requested, ssCapturing))
      continue;
    slot.context = CpuContextFromSignal(ucontext);
    slot.state.store(ssStopped);
    FutexWake(slot.state);
    WaitWhile(slot.state, [](int v) { return v == ssStopped; }, kLongestThreadPauseSeconds);
    slot.state.store(ssLeft);
    FutexWake(slot.state);
    break;
  }
  errno = savedErrno;
}

void InstallHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnStopSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(StopSignal(), &action, nullptr);
}

class TSignalThreadControl final : public TThreadControl {
public:
  bool Suspend(uint32_t threadID, TCpuContext& context) override {
    if (threadID == 0 || threadID == KernelThreadID())
      return false;
    std::call_once(gHandlerInstalled, InstallHandler);
    std::lock_guard lock(gSlotsLock);
    TStopSlot* slot = FreeSlot();
    if (slot == nullptr)
      return false;
    slot->context = TCpuContext{};
    slot->threadID.store(threadID);
    slot->state.store(ssRequested);
    if (syscall(SYS_tgkill, getpid(), pid_t(threadID), StopSignal()) != 0) {
      Free(*slot);
      return false;
    }
    int state = WaitWhile(slot->state, [](int v) { return v == ssRequested || v == ssCapturing; }, kAnswerSeconds);
    if (state == ssRequested) {
      // Withdrawn; a signal that arrives later finds nothing to do.
      if (slot->state.compare_exchange_strong(state, ssFree)) {
        slot->threadID.store(0);
        return false;
      }
      state = WaitWhile(slot->state, [](int v) { return v == ssCapturing; }, kAnswerSeconds);
    }
    if (state != ssStopped) {
      Release(*slot);
      return false;
    }
    context = slot->context;
    return true;
  }

  void Resume(uint32_t threadID) override {
    std::lock_guard lock(gSlotsLock);
    for (TStopSlot& slot : gSlots) {
      const int state = slot.state.load();
      if (slot.threadID.load() == threadID && state != ssFree && state != ssRequested)
        Release(slot);
    }
  }

private:
  static TStopSlot* FreeSlot() {
    for (TStopSlot& slot : gSlots)
      if (slot.state.load() == ssFree)
        return &slot;
    return nullptr;
  }

  static void Free(TStopSlot& slot) {
    slot.threadID.store(0);
    slot.state.store(ssFree);
  }

  // Lets the thread go and waits until it has left the handler, so that the
  // slot can serve again.
  static void Release(TStopSlot& slot) {
    int state = WaitWhile(slot.state, [](int v) { return v == ssCapturing; }, kAnswerSeconds);
    if (state == ssStopped && slot.state.compare_exchange_strong(state, ssReleased))
      FutexWake(slot.state);
    state = WaitWhile(slot.state, [](int v) { return v == ssReleased; }, kAnswerSeconds);
    if (state == ssLeft)
      Free(slot);
  }
};

}  // namespace

TThreadControl& SignalThreadControl() {
  static TSignalThreadControl control;
  return control;
}

bool TPausedThreads::Pause(uint32_t threadID, TCpuContext& context) {
  if (!fControl.Suspend(threadID, context))
    return false;
  fThreads.push_back(threadID);
  return true;
}

bool TPausedThreads::Pause(uint32_t threadID) {
  TCpuContext context;
  return Pause(threadID, context);
}

void TPausedThreads::ResumeAll() {
  for (uint32_t threadID : fThreads)
    fControl.Resume(threadID);
  fThreads.clear();
}

}  // namespace qm::crashreport
