// The answer wait over the application's message loop.
#include "platform/window/wait_till_done.h"

#include "platform/window/application.h"

namespace qm::platform {

// Alternates between handling queued messages and blocking for at most the time left, looking at
// the flag again after each round.
bool WaitTillDone(const bool& done, int32_t limit_seconds) {
  TApplication* application = Application();
  if (application == nullptr) return done;
  TMessageLoop& loop = application->Messages();
  const int64_t deadline = loop.Clock().NowMs() + int64_t{limit_seconds} * 1000;
  for (;;) {
    loop.ProcessMessages();
    // Tested before the deadline, so an answer handled in the last round still counts, and a limit
    // of 0 still handles the queue once.
    if (done) return true;
    const int64_t left = deadline - loop.Clock().NowMs();
    if (left <= 0 || loop.Terminated()) return false;
    loop.WaitForMessage(left);
  }
}

}  // namespace qm::platform
