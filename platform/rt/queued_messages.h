// Failures found away from the window thread, and what else such a thread
// must have done there: a program started for the user (an editor, the
// desktop's opener) that ended long after it was started, in failure, say.
// Any thread may queue; the window thread's message loop says each text as
// an error message (ShowErrorMessage), and runs each step, in the order
// queued, the next time it turns, so that a person sees it on the screen
// and not only on standard error.
#pragma once

#include <functional>
#include <string>

namespace qm::platform {

// Queues the text and calls the hook; safe from any thread, even while
// the process ends.
void QueueErrorMessage(std::u16string text);
// Queues a step for the window thread, as above. It may run after the
// forms have gone: it reaches them the way any thread may (a message
// posted to a window, say).
void QueueWindowThreadStep(std::function<void()> step);
// Whether any text or step waits; safe from any thread.
bool StepsQueued();
// On the calling thread, says every text and runs every step queued so
// far, in order.
void RunQueuedSteps();

// What a queued text or step wakes (the window thread's loop); an empty
// hook wakes nothing. Returns the previous hook once no call of it is
// under way, so that what it wakes may then go.
std::function<void()> SetStepQueuedHook(std::function<void()> hook);

}  // namespace qm::platform
