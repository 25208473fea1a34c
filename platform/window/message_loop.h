// TMessageLoop: the queue of posted messages and the loops that empty it.
//
// A post queues the message for its window and returns; a send calls the
// window at once and returns its answer, so a send made while a message is
// handled is handled inside that handler. ProcessMessages handles what was
// queued when it was called and the timers then due, and returns: it is
// what long work calls to let the windows breathe, and it may be called
// from inside a handler. Run and RunModal wait (blocking, never spinning)
// for the next message or timer, and call OnIdle once each time the queue
// has been emptied.
//
// Posts may come from any thread; everything else runs on the thread that
// owns the loop. With a screen (display_backend.h) the loop waits through
// it, and ProcessMessages first handles the screen's events.
//
// An exception that a message handler, a timer or the idle handler lets
// escape is offered to the loop exception handler the program installed;
// when that deals with it, Run and RunModal go on with the next message.
// ProcessMessages leaves exceptions to its caller.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/clock.h"
#include "platform/window/drop_files.h"
#include "platform/window/timer_table.h"
#include "platform/window/window_handles.h"

namespace qm::platform {

// Called inside the catch block, so std::current_exception() is what
// escaped; true when it was dealt with and the loop goes on. With no
// handler, or false, the exception leaves the loop.
using TLoopExceptionHandler = std::function<bool()>;
void SetLoopExceptionHandler(TLoopExceptionHandler handler);

// Runs a handler that the screen's own code calls (a menu item chosen),
// through whose frames no exception may pass: one that escapes goes to the
// loop's exception handler there and then, as if it had reached the loop;
// one that the handler does not deal with ends the program, as it would
// end the loop.
void RunHandlerForScreen(const std::function<void()>& handler);

// Runs a step of the program's own that is not inside a loop, as the first
// showing of the main window: what it handles through ProcessMessages (its
// activation may yield) must not end the program where a loop would have
// gone on. An exception that escapes is offered to the loop's exception
// handler; it leaves only when that does not deal with it, as from Run.
void RunAsLoopStep(const std::function<void()>& step);

class TMessageLoop {
public:
  // The clock must outlive the loop.
  explicit TMessageLoop(TClock& clock = SystemClock());
  TMessageLoop(const TMessageLoop&) = delete;
  TMessageLoop& operator=(const TMessageLoop&) = delete;

  // False, with nothing queued, when the window is unknown here (none, gone,
  // or another program's). WM_DROPFILES only goes through PostDropFiles.
  bool Post(TWindowHandle target, uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);
  bool PostDropFiles(TWindowHandle target, std::vector<std::string> files);
  // The window's answer; 0 when the window is unknown.
  static intptr_t Send(TWindowHandle target, uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);

  void ProcessMessages();
  // Blocks until a message is queued or a timer is due, or timeout_ms has
  // passed; true when there is something to handle. Handles nothing.
  bool WaitForMessage(int64_t timeout_ms);

  // Handles messages until Terminate.
  void Run();
  // Handles messages one by one until ended() is true after one of them;
  // false when the loop was terminated first. Loops nest: a handler may run
  // a modal loop of its own.
  bool RunModal(const std::function<bool()>& ended);
  void Terminate();
  bool Terminated() const { return fTerminated; }

  // Called once each time the queue has been emptied, before waiting; it
  // may replace itself.
  std::function<void()> OnIdle;

  // Sends WM_TIMER with WParam = id to the window every interval_ms;
  // setting a running timer again restarts it. False for an unknown window
  // or an interval below 1 ms.
  bool SetTimer(TWindowHandle target, uintptr_t id, int64_t interval_ms);
  bool KillTimer(TWindowHandle target, uintptr_t id);

  TClock& Clock() { return fClock; }

  // Ends a wait of the loop (its own or the screen's) so that it looks
  // again at what it has to do; safe from any thread. A failure queued for
  // the screen (queued_messages.h) is said at the loop's next turn.
  void Wake();

private:
  struct TQueued {
    uint64_t sequence = 0;
    TMessage message;
    std::shared_ptr<const TDropFiles> files;
  };

  bool Enqueue(TQueued entry);
  // Ends the waits of this loop's waiters and the screen's.
  void WakeWaiters();
  // One turn of RunModal after its end checks: a message, else the due
  // timers and, when that leaves nothing to do, the idle handler and a wait.
  void ModalStep(const std::function<bool()>& ended);
  // Takes the first queued message if it was posted before end and hands
  // it to its window; false when there is none such.
  bool HandleNextMessage(uint64_t end);
  // Under the lock: a message is queued or a timer is due.
  bool HasWorkLocked() const;
  // Blocks until there is work or deadline_ms (none: no deadline).
  void WaitForWork(std::optional<int64_t> deadline_ms);
  void FireDueTimers();
  // Under the lock, after the queue or the timers changed: what
  // ProcessMessages looks at before it takes the lock.
  void NoteQueueLocked();
  void NoteTimersLocked();
  static void Deliver(TMessage& message);

  TClock& fClock;
  mutable std::mutex fGuard;
  std::condition_variable fWake;
  std::deque<TQueued> fQueue;
  uint64_t fNextSequence = 0;
  TTimerTable fTimers;
  // Long work calls ProcessMessages once per item, a hundred million times
  // for a large corpus: with nothing queued and no timer due, these let it
  // return without taking the lock.
  static constexpr int64_t kNoTimerDue = INT64_MAX;
  std::atomic<bool> fQueueHolds = false;
  std::atomic<int64_t> fFirstDueMs = kNoTimerDue;
  std::atomic<bool> fTerminated = false;
};

}  // namespace qm::platform
