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
  std::function<void()> hook;
  std::atomic<bool> holds = false;
};

TErrorQueue& Queue() {
  static TErrorQueue queue;
  return queue;
}

}  // namespace

void QueueErrorMessage(std::u16string text) {
  TErrorQueue& queue = Queue();
  std::function<void()> hook;
  {
    std::lock_guard lock(queue.guard);
    queue.texts.push_back(std::move(text));
    queue.holds = true;
    hook = queue.hook;
  }
  if (hook) hook();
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
  std::lock_guard lock(Queue().guard);
  return std::exchange(Queue().hook, std::move(hook));
}

}  // namespace qm::platform
