// The queue of failures to be said on the window thread.
#include "platform/rt/queued_messages.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/rt/messages.h"

namespace qm::platform {

namespace {

struct TErrorQueue {
  std::mutex guard;
  std::deque<std::u16string> texts;
  std::atomic<bool> holds = false;
  // Held while the hook is called, so that whoever takes the hook away
  // (an application as it goes) waits for a call that is under way.
  std::mutex hook_guard;
  std::function<void()> hook;
};

// Never destroyed: a thread that waits for a program started from the
// window (an editor, a viewer) may say its failure while the process
// ends, after the statics have gone.
TErrorQueue& Queue() {
  static TErrorQueue& queue = *new TErrorQueue;
  return queue;
}

}  // namespace

void QueueErrorMessage(std::u16string text) {
  TErrorQueue& queue = Queue();
  {
    std::lock_guard lock(queue.guard);
    queue.texts.push_back(std::move(text));
    queue.holds = true;
  }
  std::lock_guard lock(queue.hook_guard);
  if (queue.hook) queue.hook();
}

bool ErrorMessagesQueued() { return Queue().holds.load(); }

void ShowQueuedErrorMessages() {
  TErrorQueue& queue = Queue();
  for (;;) {
    std::u16string text;
    {
      std::lock_guard lock(queue.guard);
      if (queue.texts.empty()) {
        queue.holds = false;
        return;
      }
      text = std::move(queue.texts.front());
      queue.texts.pop_front();
    }
    // Outside the lock: the dialog runs the loop, which may queue more.
    ShowErrorMessage(text);
  }
}

std::function<void()> SetErrorMessageQueuedHook(std::function<void()> hook) {
  std::lock_guard lock(Queue().hook_guard);
  return std::exchange(Queue().hook, std::move(hook));
}

}  // namespace qm::platform
