// The queue of failures to be said, and steps to be run, on the window
// thread.
#include "platform/rt/queued_messages.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/rt/messages.h"

namespace qm::platform {

namespace {

struct TStepQueue {
  std::mutex guard;
  std::deque<std::function<void()>> steps;
  std::atomic<bool> holds = false;
  // Held while the hook is called, so that whoever takes the hook away
  // (an application as it goes) waits for a call that is under way.
  std::mutex hook_guard;
  std::function<void()> hook;
};

// Never destroyed: a thread that waits for a program started from the
// window (an editor, a viewer) may say its failure while the process
// ends, after the statics have gone.
TStepQueue& Queue() {
  static TStepQueue& queue = *new TStepQueue;
  return queue;
}

}  // namespace

void QueueWindowThreadStep(std::function<void()> step) {
  TStepQueue& queue = Queue();
  {
    std::lock_guard lock(queue.guard);
    queue.steps.push_back(std::move(step));
    queue.holds = true;
  }
  std::lock_guard lock(queue.hook_guard);
  if (queue.hook) queue.hook();
}

void QueueErrorMessage(std::u16string text) {
  QueueWindowThreadStep([text = std::move(text)] { ShowErrorMessage(text); });
}

bool StepsQueued() { return Queue().holds.load(); }

void RunQueuedSteps() {
  TStepQueue& queue = Queue();
  for (;;) {
    std::function<void()> step;
    {
      std::lock_guard lock(queue.guard);
      if (queue.steps.empty()) {
        queue.holds = false;
        return;
      }
      step = std::move(queue.steps.front());
      queue.steps.pop_front();
    }
    // Outside the lock: a dialog runs the loop, which may queue more.
    step();
  }
}

std::function<void()> SetStepQueuedHook(std::function<void()> hook) {
  std::lock_guard lock(Queue().hook_guard);
  return std::exchange(Queue().hook, std::move(hook));
}

}  // namespace qm::platform
