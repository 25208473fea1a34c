// Failures found away from the window thread: a program started for the
// user (an editor, the desktop's opener) that ended in failure long after
// it was started, say. Any thread may queue the text; the window thread's
// message loop says each one as an error message (ShowErrorMessage) the
// next time it turns, so that a person sees it on the screen and not only
// on standard error.
#pragma once

#include <functional>
#include <string>

namespace qm::platform {

// Queues the text and calls the hook; safe from any thread, even while
// the process ends.
void QueueErrorMessage(std::u16string text);
// Whether any text waits; safe from any thread.
bool ErrorMessagesQueued();
// Says, on the calling thread, every text queued so far, in order.
void ShowQueuedErrorMessages();

// What a queued text wakes (the window thread's loop); an empty hook
// wakes nothing. Returns the previous hook once no call of it is under
// way, so that what it wakes may then go.
std::function<void()> SetErrorMessageQueuedHook(std::function<void()> hook);

}  // namespace qm::platform
