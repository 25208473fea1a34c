// The queue, its loops and the timers.
#include "platform/window/message_loop.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "platform/rt/queued_messages.h"
#include "platform/rt/work_in_progress.h"
#include "platform/window/display_backend.h"
#include "platform/services/message_numbers.h"

namespace qm::platform {

namespace {

std::mutex gLoopExceptionLock;
TLoopExceptionHandler gLoopExceptionHandler;

bool HandleEscapedException() {
  TLoopExceptionHandler handler;
  {
    std::lock_guard lock(gLoopExceptionLock);
    handler = gLoopExceptionHandler;
  }
  return handler && handler();
}

}  // namespace

void SetLoopExceptionHandler(TLoopExceptionHandler handler) {
  std::lock_guard lock(gLoopExceptionLock);
  gLoopExceptionHandler = std::move(handler);
}

void RunHandlerForScreen(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    if (!HandleEscapedException()) std::terminate();
  }
}

void RunAsLoopStep(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    if (!HandleEscapedException()) throw;
  }
}

const TDropFiles* DroppedFilesOf(const TMessage& message) {
  if (message.Msg != WM_DROPFILES) return nullptr;
  return reinterpret_cast<const TDropFiles*>(message.WParam);
}

TMessageLoop::TMessageLoop(TClock& clock) : fClock(clock) {}

bool TMessageLoop::Post(TWindowHandle target, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == WM_DROPFILES) return false;
  return Enqueue({0, {target, msg, wparam, lparam, 0}, nullptr});
}

bool TMessageLoop::PostDropFiles(TWindowHandle target, std::vector<std::string> files) {
  auto dropped = std::make_shared<const TDropFiles>(TDropFiles{std::move(files)});
  const auto wparam = reinterpret_cast<uintptr_t>(dropped.get());
  return Enqueue({0, {target, WM_DROPFILES, wparam, 0, 0}, std::move(dropped)});
}

bool TMessageLoop::Enqueue(TQueued entry) {
  if (FindWindowTarget(entry.message.Target) == nullptr) return false;
  {
    std::lock_guard lock(fGuard);
    entry.sequence = fNextSequence++;
    fQueue.push_back(std::move(entry));
    NoteQueueLocked();
  }
  WakeWaiters();
  return true;
}

intptr_t TMessageLoop::Send(TWindowHandle target, uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == WM_DROPFILES) return 0;
  TMessage message{target, msg, wparam, lparam, 0};
  Deliver(message);
  return message.Result;
}

void TMessageLoop::Deliver(TMessage& message) {
  if (TMessageTarget* target = FindWindowTarget(message.Target)) target->WindowProc(message);
}

void TMessageLoop::WakeWaiters() {
  fWake.notify_all();
  if (TDisplayBackend* display = DisplayBackend()) display->Wake();
}

void TMessageLoop::ProcessMessages() {
  // The screen's events first: a click on Stop is what long work yields for.
  if (TDisplayBackend* display = DisplayBackend()) display->Pump();
  if (fQueueHolds.load(std::memory_order_acquire)) {
    uint64_t end;
    {
      std::lock_guard lock(fGuard);
      end = fNextSequence;
    }
    // What is posted meanwhile waits for the next call.
    while (HandleNextMessage(end)) {
    }
  }
  const int64_t first_due = fFirstDueMs.load(std::memory_order_acquire);
  if (first_due != kNoTimerDue && first_due <= fClock.NowMs()) FireDueTimers();
}

void TMessageLoop::NoteQueueLocked() { fQueueHolds.store(!fQueue.empty(), std::memory_order_release); }

void TMessageLoop::NoteTimersLocked() {
  fFirstDueMs.store(fTimers.NextDue().value_or(kNoTimerDue), std::memory_order_release);
}

bool TMessageLoop::HandleNextMessage(uint64_t end) {
  TQueued entry;
  {
    std::lock_guard lock(fGuard);
    // A nested call may have taken some of the messages already.
    if (fQueue.empty() || fQueue.front().sequence >= end) return false;
    entry = std::move(fQueue.front());
    fQueue.pop_front();
    NoteQueueLocked();
  }
  Deliver(entry.message);
  return true;
}

void TMessageLoop::FireDueTimers() {
  std::vector<TTimerKey> due;
  {
    std::lock_guard lock(fGuard);
    due = fTimers.TakeDue(fClock.NowMs());
    NoteTimersLocked();
  }
  for (const TTimerKey& key : due) {
    {
      std::lock_guard lock(fGuard);
      // An earlier tick's handler may have killed it.
      if (!fTimers.Contains(key)) continue;
      if (FindWindowTarget(key.first) == nullptr) {
        fTimers.Kill(key);
        NoteTimersLocked();
        continue;
      }
    }
    TMessage tick{key.first, WM_TIMER, key.second, 0, 0};
    Deliver(tick);
  }
}

bool TMessageLoop::HasWorkLocked() const {
  if (!fQueue.empty() || StepsQueued()) return true;
  const std::optional<int64_t> next = fTimers.NextDue();
  return next && *next <= fClock.NowMs();
}

void TMessageLoop::WaitForWork(std::optional<int64_t> deadline_ms) {
  std::unique_lock lock(fGuard);
  while (!HasWorkLocked() && !fTerminated) {
    if (deadline_ms && fClock.NowMs() >= *deadline_ms) return;
    std::optional<int64_t> wake_at = fTimers.NextDue();
    if (deadline_ms) wake_at = wake_at ? std::min(*wake_at, *deadline_ms) : *deadline_ms;
    if (TDisplayBackend* display = DisplayBackend()) {
      // The screen's events are handled while waiting, and may post; what
      // they changed (a modal form's result, say) is the caller's to see.
      lock.unlock();
      display->Wait(wake_at);
      return;
    }
    fClock.WaitUntil(fWake, lock, wake_at);
  }
}

bool TMessageLoop::WaitForMessage(int64_t timeout_ms) {
  WaitForWork(fClock.NowMs() + std::max<int64_t>(0, timeout_ms));
  std::lock_guard lock(fGuard);
  return HasWorkLocked();
}

void TMessageLoop::Run() {
  RunModal([] { return false; });
}

bool TMessageLoop::RunModal(const std::function<bool()>& ended) {
  const TModalAnswerWait answering;
  for (;;) {
    if (fTerminated) return false;
    if (ended()) return true;
    RunAsLoopStep([this, &ended] { ModalStep(ended); });
  }
}

void TMessageLoop::ModalStep(const std::function<bool()>& ended) {
  RunQueuedSteps();
  // One message at a time, so that the loop ends right after the message
  // that ended it; later ones are left to the loop outside.
  if (HandleNextMessage(std::numeric_limits<uint64_t>::max())) return;
  FireDueTimers();
  bool empty;
  {
    std::lock_guard lock(fGuard);
    empty = !HasWorkLocked();
  }
  if (!empty || fTerminated || ended()) return;
  if (OnIdle) {
    const std::function<void()> idle = OnIdle;
    idle();
  }
  if (fTerminated || ended()) return;
  WaitForWork(std::nullopt);
}

void TMessageLoop::Wake() {
  // Through the lock: a waiter that has just found nothing to do is then
  // waiting already, and hears the wake.
  { const std::lock_guard lock(fGuard); }
  WakeWaiters();
}

void TMessageLoop::Terminate() {
  {
    // Under the lock, so that a waiter cannot miss the change.
    std::lock_guard lock(fGuard);
    fTerminated = true;
  }
  WakeWaiters();
}

bool TMessageLoop::SetTimer(TWindowHandle target, uintptr_t id, int64_t interval_ms) {
  if (interval_ms < 1 || FindWindowTarget(target) == nullptr) return false;
  std::lock_guard lock(fGuard);
  fTimers.Set({target, id}, interval_ms, fClock.NowMs());
  NoteTimersLocked();
  return true;
}

bool TMessageLoop::KillTimer(TWindowHandle target, uintptr_t id) {
  std::lock_guard lock(fGuard);
  const bool killed = fTimers.Kill({target, id});
  NoteTimersLocked();
  return killed;
}

}  // namespace qm::platform
